#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of the errors that reach the application's error display. The message
// is kept as the user sees it; what() gives it in UTF-8 for diagnostics.
class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that is not a date or time.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A settings file that cannot be written.
class EIniFileException : public Exception
{
public:
    using Exception::Exception;
};
