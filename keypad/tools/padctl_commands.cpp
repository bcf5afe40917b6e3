/*
 * Runs one padctl command against the keypad library and turns its outcome into text and an exit
 * status. Help and an empty command line are answered without the library; otherwise a session
 * spans the command, which either lists the boards or opens one, performs a single operation and
 * closes it. Arguments are checked before the board is opened, so bad usage gives 2 even when no
 * board is there.
 */
#include "padctl_commands.h"

#include "padlink.h"
#include "w32/files.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage: padctl list                  the keypad boards and their strings\n"
    "       padctl lcd <line 1-4> <text> write a line of the LCD (16 characters)\n"
    "       padctl led on|off|flash      set the LEDs\n"
    "       padctl key                   read the next key\n"
    "       padctl --help                this text\n";
// What a line of the LCD holds.
constexpr std::size_t kLcdLineLength = 16;
constexpr const char* kNoBoard = "No keypad board found.\n";

// Ties the library's initialisation to a scope, so that each return from RunPadctl after its
// creation uninitialises it again.
struct Session {
    Session() { TK51r_Init(0, nullptr, 0); }
    ~Session() { TK51r_Uninit(0); }
};

// Reports the thread's last error, so it belongs directly after the failing call, before another
// call can replace that value.
int Failed(std::ostream& err, const char* what) {
    err << "padctl: " << what << " failed (error " << w32::GetLastError() << ")\n";
    return 1;
}

int List(std::ostream& out, std::ostream& err) {
    int count = TK51r_GetBoardCount();
    if (count == 0) {
        out << kNoBoard;
        return 1;
    }
    int status = 0;
    for (int i = 0; i < count; ++i) {
        BOARDINFO info;
        if (!TK51r_GetBoardInfo(i, &info)) {
            // A board that cannot be read does not end the list; the others are still printed, and
            // the status stays 1.
            status = Failed(err, "reading the board information");
            continue;
        }
        out << i << ": " << info.String1 << " | " << info.String2 << " | " << info.String3 << " | " << info.String6
            << "\n";
    }
    return status;
}

int OnFirstBoard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string& command = args[0];
    int line = 0, mode = -1;
    if (command == "lcd") {
        // The size checks come first, so args[1][0] is read only when it exists. A line such as
        // "10" fails for having two characters.
        if (args.size() != 3 || args[1].size() != 1 || args[1][0] < '1' || args[1][0] > '4') {
            err << kUsage;
            return 2;
        }
        line = args[1][0] - '0';
    } else if (command == "led") {
        // A word's position is the mode number handed to TK51r_LED, so "flash" gives 2. With an
        // unknown word or a wrong argument count the mode stays -1.
        static const char* const kModes[] = {"on", "off", "flash"};
        for (int m = 0; m < 3; ++m)
            if (args.size() == 2 && args[1] == kModes[m]) mode = m;
        if (mode < 0) {
            err << kUsage;
            return 2;
        }
    } else if (command != "key" || args.size() != 1) {
        err << kUsage;
        return 2;
    }
    void* board = nullptr;
    if (!TK51r_Open(&board)) {
        out << kNoBoard;
        return 1;
    }
    int status = 0;
    if (command == "lcd") {
        const std::string& text = args[2];
        // At most 16, so the cast to uint16_t below loses nothing however long the argument is.
        const std::size_t length = std::min(text.size(), kLcdLineLength);
        if (!TK51r_WriteLCD(board, static_cast<uint16_t>(line), reinterpret_cast<const uint8_t*>(text.data()),
                            static_cast<uint16_t>(length)))
            status = Failed(err, "LCD write");
        else if (length < text.size())
            out << "LCD line " << line << " written, cut to its " << kLcdLineLength << " characters: \""
                << text.substr(0, length) << "\".\n";
        else
            out << "LCD line " << line << " written.\n";
    } else if (command == "led") {
        if (TK51r_LED(board, mode))
            out << "LEDs " << args[1] << ".\n";
        else
            status = Failed(err, "LED setting");
    } else {
        uint8_t key = 0;
        if (!TK51r_GetKey(board, &key)) {
            // A failed read differs from a successful one that returns 0, which means no key was
            // waiting.
            status = Failed(err, "key read");
        } else if (key == 0) {
            out << "No key pressed.\n";
        } else {
            char text[16];
            std::snprintf(text, sizeof text, "Key: 0x%02x\n", key);
            out << text;
        }
    }
    // Failures above set the status instead of returning, so the opened board is closed on each
    // path.
    TK51r_Close(board);
    return status;
}

}  // namespace

int RunPadctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "--help" && args.size() == 1) {
        out << kUsage;
        return 0;
    }
    Session session;
    if (args[0] == "list" && args.size() == 1) return List(out, err);
    return OnFirstBoard(args, out, err);
}
