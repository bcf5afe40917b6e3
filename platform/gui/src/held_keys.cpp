#include "gui/held_keys.h"

#include <QKeyEvent>
#include <QTimer>

#include <vector>

namespace gui {

HeldKeys::HeldKeys(std::function<void(int key)> ended, QObject* parent) : QObject(parent), ended_(std::move(ended)) {}

HeldKeys::~HeldKeys() = default;

HeldKeys::Step HeldKeys::Take(const QKeyEvent& event) {
    const int key = event.key();
    const auto it = held_.find(key);
    if (event.type() == QEvent::KeyRelease) {
        if (it == held_.end()) return Step::Stray;
        it->second->start();
        return Step::Releasing;
    }
    if (event.type() != QEvent::KeyPress) return Step::Stray;
    if (it != held_.end()) {
        // The release before it, if any, was a repeat's.
        it->second->stop();
        return Step::Repeats;
    }
    // Only the key pressed last repeats: a release of another key waiting for its grace was real.
    EndGrace();
    auto* grace = new QTimer(this);
    grace->setSingleShot(true);
    grace->setInterval(kReleaseGraceMs);
    connect(grace, &QTimer::timeout, this, [this, key] { End(key); });
    held_.emplace(key, grace);
    return Step::Begins;
}

bool HeldKeys::Held(int key) const { return held_.count(key) != 0; }

void HeldKeys::EndGrace() {
    std::vector<int> released;
    for (const auto& [key, grace] : held_)
        if (grace->isActive()) released.push_back(key);
    for (int key : released) End(key);
}

void HeldKeys::Forget() {
    for (const auto& [key, grace] : held_) {
        grace->stop();
        grace->deleteLater();
    }
    held_.clear();
}

void HeldKeys::End(int key) {
    const auto it = held_.find(key);
    if (it == held_.end()) return;
    // Its own timeout may be what runs this.
    it->second->stop();
    it->second->deleteLater();
    held_.erase(it);
    if (ended_) ended_(key);
}

}  // namespace gui
