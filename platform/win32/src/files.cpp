/*
 * Implements handle-based file and device calls, the last-error value and the timing calls over
 * the kernel object namespace and the platform clock. CreateFileA opens a file object by name and
 * puts it in one process-wide table; later calls turn the handle back into that object, run one
 * operation on it and translate its status into TRUE, or FALSE plus an error code. The table is
 * shared by all threads under a mutex, while the error code is kept per thread.
 */
#include "w32/files.h"

#include "kern/object_namespace.h"
#include "plat/clock.h"

#include <mutex>
#include <unordered_map>

namespace w32 {
namespace {

// Per thread, so a failure on one thread cannot overwrite the code another is about to read. Most
// successful calls leave the old value in place; it means something only after a failure.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Handles are small multiples of 4, as on the original; 0 and -1 are never handed out.
class HandleTable {
public:
    // The counter moves before use, so the first handle is 0x104. Values are not reused after a
    // close, which keeps a stale handle from reaching a file opened later.
    HANDLE Add(std::shared_ptr<kern::FileObject> file) {
        std::lock_guard lock(mutex_);
        next_ += 4;
        files_[next_] = std::move(file);
        return reinterpret_cast<HANDLE>(next_);
    }
    // Returns a shared owner rather than a reference into the map: the caller works on the file
    // after the lock is released, when another thread may already have removed the entry.
    std::shared_ptr<kern::FileObject> Find(HANDLE h) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(reinterpret_cast<uintptr_t>(h));
        return it == files_.end() ? nullptr : it->second;
    }
    std::shared_ptr<kern::FileObject> Remove(HANDLE h) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(reinterpret_cast<uintptr_t>(h));
        if (it == files_.end()) return nullptr;
        auto file = std::move(it->second);
        files_.erase(it);
        return file;
    }

private:
    std::mutex mutex_;
    uintptr_t next_ = 0x100;
    std::unordered_map<uintptr_t, std::shared_ptr<kern::FileObject>> files_;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

BOOL Fail(DWORD error) {
    t_lastError = error;
    return FALSE;
}

BOOL Complete(kern::NTSTATUS status) {
    if (kern::NT_SUCCESS(status)) return TRUE;
    return Fail(ErrorFromStatus(status));
}

}  // namespace

// Many statuses share one code, so the status cannot be recovered from the result: a missing
// device and a missing name both give ERROR_FILE_NOT_FOUND.
DWORD ErrorFromStatus(kern::NTSTATUS status) {
    using namespace kern;
    switch (status) {
    case STATUS_SUCCESS: return ERROR_SUCCESS;
    case STATUS_PENDING: return ERROR_IO_PENDING;
    case STATUS_NOT_IMPLEMENTED: return ERROR_INVALID_FUNCTION;
    case STATUS_INVALID_HANDLE: return ERROR_INVALID_HANDLE;
    case STATUS_INVALID_PARAMETER: return ERROR_INVALID_PARAMETER;
    case STATUS_NO_SUCH_DEVICE: return ERROR_FILE_NOT_FOUND;
    case STATUS_INVALID_DEVICE_REQUEST: return ERROR_INVALID_FUNCTION;
    case STATUS_ACCESS_DENIED: return ERROR_ACCESS_DENIED;
    case STATUS_ACCESS_VIOLATION: return 998;  // ERROR_NOACCESS: a caller's buffer that is not there
    case STATUS_BUFFER_TOO_SMALL: return ERROR_INSUFFICIENT_BUFFER;
    case STATUS_OBJECT_NAME_INVALID: return ERROR_INVALID_NAME;
    case STATUS_OBJECT_NAME_NOT_FOUND: return ERROR_FILE_NOT_FOUND;
    case STATUS_SHARING_VIOLATION: return ERROR_SHARING_VIOLATION;
    case STATUS_DELETE_PENDING: return ERROR_ACCESS_DENIED;
    case STATUS_INSUFFICIENT_RESOURCES: return 1450;  // ERROR_NO_SYSTEM_RESOURCES
    case STATUS_IO_TIMEOUT: return ERROR_SEM_TIMEOUT;
    case STATUS_NOT_SUPPORTED: return ERROR_NOT_SUPPORTED;
    case STATUS_CANCELLED: return ERROR_OPERATION_ABORTED;
    case STATUS_DEVICE_NOT_CONNECTED: return ERROR_DEVICE_NOT_CONNECTED;
    case STATUS_DEVICE_REMOVED: return 1617;  // ERROR_DEVICE_REMOVED
    case STATUS_UNSUCCESSFUL: return ERROR_GEN_FAILURE;
    default: return ERROR_MR_MID_NOT_FOUND;
    }
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition, DWORD,
                   HANDLE) {
    if (!fileName) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    if (creationDisposition != OPEN_EXISTING) {
        // Devices exist or do not; nothing here creates one.
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<kern::FileObject> file;
    kern::NTSTATUS status = kern::ObjectNamespace::Instance().Open(fileName, desiredAccess, shareMode, &file);
    // A success status without an object is also treated as a failure, so a null file never enters
    // the table.
    if (!kern::NT_SUCCESS(status) || !file) {
        t_lastError = kern::NT_SUCCESS(status) ? ERROR_GEN_FAILURE : ErrorFromStatus(status);
        return INVALID_HANDLE_VALUE;
    }
    t_lastError = ERROR_SUCCESS;
    return Handles().Add(std::move(file));
}

BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                     void*) {
    auto file = Handles().Find(device);
    if (!file) return Fail(ERROR_INVALID_HANDLE);
    uint32_t information = 0;
    kern::NTSTATUS status = file->DeviceControl(code, in, inSize, out, outSize, &information);
    // Stored before the status is judged, so the caller gets a count after a failure too; it is 0
    // unless the operation set it.
    if (returned) *returned = information;
    return Complete(status);
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read, void*) {
    auto file = Handles().Find(handle);
    if (!file) return Fail(ERROR_INVALID_HANDLE);
    uint32_t information = 0;
    kern::NTSTATUS status = file->Read(buffer, toRead, &information);
    if (read) *read = information;
    return Complete(status);
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written, void*) {
    auto file = Handles().Find(handle);
    if (!file) return Fail(ERROR_INVALID_HANDLE);
    uint32_t information = 0;
    kern::NTSTATUS status = file->Write(buffer, toWrite, &information);
    if (written) *written = information;
    return Complete(status);
}

BOOL CloseHandle(HANDLE handle) {
    // Taking the entry out first means that of two threads closing one handle, one gets the file
    // and the other ERROR_INVALID_HANDLE. The handle is gone even if Close reports an error.
    auto file = Handles().Remove(handle);
    if (!file) return Fail(ERROR_INVALID_HANDLE);
    return Complete(file->Close());
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

void Sleep(DWORD milliseconds) { plat::SleepMillis(milliseconds); }

// Whole milliseconds, rounded down: 1,500,999 microseconds give 1500. The cast keeps the low 32
// bits, so the count wraps after about 49.7 days; compare times by unsigned subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(plat::NowMicros() / 1000); }

}  // namespace w32
