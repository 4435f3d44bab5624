#pragma once

#include <QString>
#include <exception>

// The program's exceptions. Each carries the text that the error box shows and the
// name of its class, which the "Application Error" box reports.
class Exception : public std::exception
{
public:
    explicit Exception(QString message, const char *className = "Exception")
        : m_message(std::move(message)), m_className(className), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *className() const { return m_className; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    const char *m_className;
    QByteArray m_utf8;
};

#define KIOSK_EXCEPTION(Name)                                                                                          \
    class Name : public Exception                                                                                      \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(QString message) : Exception(std::move(message), #Name) {}                                       \
    };

KIOSK_EXCEPTION(EConvertError)   // a field that is not an integer
KIOSK_EXCEPTION(EMCIDeviceError) // the music could not be opened
KIOSK_EXCEPTION(EFOpenError)     // a working-directory file could not be opened
KIOSK_EXCEPTION(EInvalidGraphic) // a picture file that is not what its name says
KIOSK_EXCEPTION(EPrinter)        // the printer is not available or busy
KIOSK_EXCEPTION(EDatabaseError)  // the price list's database refused something

// The error box's text: the message, with "." appended when its last character sorts after ".".
QString errorBoxText(const QString &message);

// The application title: the program file's name without folder, cut at the first ".",
// every character after the first in lower case.
QString applicationTitleFor(const QString &programPath);
QString applicationTitle();

// Shows the error box for the exception now being handled (call from a catch block):
// the program's own exceptions and standard ones with their message, any other thrown
// value with unknownExceptionMessage(). Handlers reach it through guarded() (guard.h).
void reportCurrentException() noexcept;
// The error box's message for a thrown value that is not an exception class.
QString unknownExceptionMessage();
// Shows the error box with the given message.
void showErrorBox(const QString &message);
