#pragma once
// Message boxes of the workbench go through this service: the windows implement it with real
// boxes, tests with a recorder that keeps what was asked and gives the answer.
#include <string>

namespace qvcmd {

enum class MessageIcon { None, Information, Warning, Error, Question };
// Yes: a single "Yes" button, for a box that only acknowledges.
enum class MessageButtons { Ok, Yes, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string text;
    std::string caption;  // empty: the usual caption of the icon
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the box and returns when the user has answered it.
    virtual MessageAnswer ShowMessage(const Message& message) = 0;
};

}  // namespace qvcmd
