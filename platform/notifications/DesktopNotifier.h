#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QString>
#include <functional>
#include <memory>

// One desktop notification as the freedesktop notification service shows it.
struct DesktopNotification
{
    QString AppName;
    QString AppIcon;       // an icon theme name or a file:// URI
    QString DesktopEntry;  // the program's menu entry, without ".desktop"
    QString Summary;       // plain text, one line
    QString Body;          // plain text; escaped on the way, servers may read it as markup

    bool operator==(const DesktopNotification &) const = default;
};
using DesktopNotificationSink = std::function<void(const DesktopNotification &)>;

// Sends notifications to org.freedesktop.Notifications without ever making
// the caller wait on the bus: connecting and sending happen on a thread of
// the notifier's own, and the service's reply is ignored. Without a bus, with
// a bus that does not answer within a few seconds, or without a notification
// service, the notification is dropped, silently.
class DesktopNotifier
{
public:
    // busAddress empty: the session bus.
    explicit DesktopNotifier(QString busAddress = QString());
    // Lets the bus thread finish what it was given; a bus that does not
    // answer holds it a few seconds for each notification.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier &) = delete;
    DesktopNotifier &operator=(const DesktopNotifier &) = delete;

    // Returns at once. Goes to the seam's replacement when one is in place.
    void Send(const DesktopNotification &notification);

    // What stands for the bus behind every notifier (tests record instead of
    // sending); without a replacement, the bus.
    static ReplaceableSeam<DesktopNotificationSink> &SinkSeam();

private:
    class BusThread;
    QString FBusAddress;
    std::unique_ptr<BusThread> FBusThread;  // started by the first send
};
