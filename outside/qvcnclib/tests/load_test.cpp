// The workbench binds the library's six functions by name when it loads.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(QVCNCLibLoad, ExportsTheWorkbenchsFunctionsByName) {
    void* library = dlopen(QVCNC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"QVInit", "PreCompile", "ReadCurrent", "GetErrorInfo", "FreeNodes", "Retract"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    EXPECT_EQ(dlsym(library, "_ZN5qvcnc4HomeEi"), nullptr) << "the library's own code stays hidden";
    dlclose(library);
}

}  // namespace
