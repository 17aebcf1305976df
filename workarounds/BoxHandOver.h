// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moment between an answered message box and one that follows it at once: the winner
// message and "New game?", say. The next box waits, half a second at most (see below), until
// - the window manager has given the focus back to the window beneath. A box shown before that
//   takes the answered box's place at once, and Orca 43 and 48 then now and then read only its
//   button or its title (seen on Debian 12 and 13);
// - the key that answered the box, and any pressed since, is up, and a screen reader that takes
//   keys through the program has had them all. Qt's screen reader bridge holds each key event
//   until the screen reader has answered for it, then passes on a copy, or drops it if the
//   screen reader took the key; after 100 ms it gives up on the screen reader and passes on the
//   copies of all the events it holds at once. Orca 43 takes the window that is active when a
//   key event reaches it for the one it has announced, skips the new box's activation and reads
//   only its button (seen on Debian 12 on a busy machine: "New game?" unsaid). Where the bridge
//   gave up, the screen reader is behind and meets the keys at a time nobody knows: the box
//   then waits a second, enough for the lags seen there.
// Meanwhile other input is dropped: the window beneath is in the middle of the move that brought
// up the boxes, and a key pressed before a question shows must not answer it unheard.
//
// The answered box itself lives on, hidden, for half a second, as does one answered before it
// whose half second is not out: the bridge may still hold key events for it (the release of the
// key that answered it), and drops the copy of an event whose target has gone, without freeing it
// (Qt 6.4 to 6.11).

#include "platform/BetweenBoxes.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace tobrella::workarounds {

class BoxHandOver final : public QObject, public platform::BetweenBoxes {
public:
    // Whether key events go through a screen reader bridge: Qt's accessibility is active.
    using ReaderListens = std::function<bool()>;
    // Watches the program's input from now on; needs the application object.
    explicit BoxHandOver(ReaderListens readerListens = {});
    ~BoxHandOver() override;
    void AwaitTurn() override;
    void Answered(std::unique_ptr<QWidget> box) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr std::chrono::milliseconds kLongestWait{500};
    static constexpr std::chrono::milliseconds kLongestWaitForAReaderBehind{1000};
    // How long Qt's screen reader bridge waits for the screen reader to answer for a key, in
    // Qt 6.4 to 6.11. A Qt that waited longer could make a box wait its second where half would
    // do, and one that held no keys its half second: never longer than those.
    static constexpr std::chrono::milliseconds kBridgeWait{100};
    // By then the bridge has passed on or dropped every event it took: its wait, and as long
    // again for the event loop to deliver the copies.
    static constexpr std::chrono::milliseconds kBridgeDone = 2 * kBridgeWait;

    // A key event the bridge holds: the original, which it took, and when.
    struct Held {
        QEvent::Type type;
        int key;
        QElapsedTimer since;
        bool Done() const { return std::chrono::milliseconds(since.elapsed()) >= kBridgeDone; }
    };

    void Await();
    bool Settled() const;
    QDeadlineTimer Deadline() const;
    bool BridgeHoldsAny() const;
    void Track(const QKeyEvent& key, bool dropped);
    // Whether the event is the bridge's copy of one it held.
    bool Copied(const QKeyEvent& copy);

    ReaderListens readerListens_;
    QSet<int> keysDown_;
    std::deque<Held> heldByBridge_; // oldest first, as the bridge passes them on
    bool readerBehind_ = false;
    QElapsedTimer answered_;
    std::vector<QPointer<QWidget>> answeredBoxes_; // each living out its half second
    bool waiting_ = false;
};

} // namespace tobrella::workarounds
