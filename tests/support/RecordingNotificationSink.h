/*
 * Swaps the DesktopNotifier sink for one that appends each notification to Notifications, and
 * restores the previous sink when destroyed, so only notifications sent during its lifetime are
 * recorded. Bodies lists their body texts in order.
 */
#pragma once

#include "platform/notifications/DesktopNotifier.h"

#include <vector>

// Records every desktop notification instead of sending it, for as long as
// it lives.
class RecordingNotificationSink
{
public:
    // SetSink hands back the sink it replaces, kept in FPrevious.
    RecordingNotificationSink()
        : FPrevious(DesktopNotifier::SetSink([this](const DesktopNotification &notification) {
              Notifications.push_back(notification);
          }))
    {
    }
    // Restores the saved sink; nested instances must end in reverse order.
    ~RecordingNotificationSink() { DesktopNotifier::SetSink(std::move(FPrevious)); }
    // Copying is forbidden because the installed sink captures this.
    RecordingNotificationSink(const RecordingNotificationSink &) = delete;
    RecordingNotificationSink &operator=(const RecordingNotificationSink &) = delete;

    std::vector<DesktopNotification> Notifications;

    QStringList Bodies() const
    {
        QStringList bodies;
        for (const DesktopNotification &notification : Notifications)
            bodies << notification.Body;
        return bodies;
    }

private:
    DesktopNotificationSink FPrevious;
};
