// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moment between an answered message box and one that follows it at once: the winner
// message and "New game?", say. The next box waits, half a second at most (see below), until
// - the window manager has given the focus back to the window beneath. A box shown before that
//   takes the answered box's place at once, and Orca 43 and 48 then now and then read only its
//   button or its title (seen on Debian 12 and 13);
// - the key that answered the box, and any pressed since, is up, and a screen reader that takes
//   keys through the program has had the release. Qt's screen reader bridge holds each key
//   event until the screen reader has answered for it, 100 ms at most, then passes on a copy.
//   Orca 43 takes the window that is active when a release reaches it for the one it has
//   announced, skips the new box's activation and reads only its button (seen on Debian 12 on a
//   busy machine: "New game?" unsaid). Where the bridge gave up waiting, the screen reader is
//   behind and meets the release at a time nobody knows: the box then waits a second, enough
//   for the lags seen there.
// Meanwhile other input is dropped: the window beneath is in the middle of the move that brought
// up the boxes, and a key pressed before a question shows must not answer it unheard.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>

#include <chrono>

class QEvent;
class QKeyEvent;

namespace tobrella::platform {

class BoxHandOver final : public QObject {
public:
    // Watches the program's input from now on; needs the application object.
    BoxHandOver();
    // Returns once a box may show.
    void AwaitTurn();
    // The box has been answered.
    void Answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr std::chrono::milliseconds kLongestWait{500};
    static constexpr std::chrono::milliseconds kLongestWaitForAReaderBehind{1000};
    // How long Qt's screen reader bridge waits for the screen reader to answer for a key, in
    // Qt 6.4 to 6.11. A Qt that waited longer could make a box wait its second where half would
    // do, and one that held no keys its half second: never longer than those.
    static constexpr std::chrono::milliseconds kBridgeWait{100};

    void Await();
    bool Settled() const;
    QDeadlineTimer Deadline() const;
    void KeyReleased(const QKeyEvent& key);

    QSet<int> heldKeys_;
    QElapsedTimer releaseWithReader_; // since the bridge took the last release to the reader
    bool readerBehind_ = false;
    QElapsedTimer answered_;
    bool waiting_ = false;
};

} // namespace tobrella::platform
