/*
 * Swaps TApplication's message box sink for one that appends each request to Boxes, and puts the
 * previous sink back on destruction. Texts gives the recorded box texts in arrival order.
 */
#pragma once

#include "platform/application/TApplication.h"

#include <vector>

// Records every message box instead of opening it, for as long as it lives.
class RecordingMessageSink
{
public:
    // SetMessageBoxSink returns the sink it replaces; that sink is kept in FPrevious for the
    // destructor.
    RecordingMessageSink()
        : FPrevious(TApplication::SetMessageBoxSink([this](const MessageBoxRequest &request) {
              Boxes.push_back(request);
          }))
    {
    }
    // Nested instances must end in reverse order, or an outer one would reinstate a dead inner
    // sink.
    ~RecordingMessageSink() { TApplication::SetMessageBoxSink(std::move(FPrevious)); }
    // The installed sink captures this, so copies are forbidden.
    RecordingMessageSink(const RecordingMessageSink &) = delete;
    RecordingMessageSink &operator=(const RecordingMessageSink &) = delete;

    std::vector<MessageBoxRequest> Boxes;

    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : Boxes)
            texts << box.Text;
        return texts;
    }

private:
    MessageBoxSink FPrevious;
};
