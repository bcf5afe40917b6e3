#pragma once
// Switches the process to a locale whose decimal separator is ",", for the life of the
// object: the C++ global locale always (a numpunct facet of our own), and the C locale too
// when the machine has a comma locale installed.
#include <clocale>
#include <locale>
#include <string>

namespace qvtest {

class CommaLocale {
public:
    CommaLocale() : oldCpp_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr)) oldC_ = old;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
                cLocale_ = true;
                break;
            }
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, oldC_.c_str());
        std::locale::global(oldCpp_);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C library's conversions (printf, strtod) see the comma as well.
    bool CLocaleSwitched() const { return cLocale_; }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale oldCpp_;
    std::string oldC_ = "C";
    bool cLocale_ = false;
};

}  // namespace qvtest
