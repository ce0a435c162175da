#pragma once
// The short-message request: the form body in the GBK code page with every
// value percent-encoded, the reply table's phrases, and the service's three
// addresses, which are settings (environment variables with defaults). The
// request endpoint must be https; plain http is taken only on the loopback
// host, where the tests run their own service.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace vurn::admin {

// Text to and from GBK; a character GBK lacks becomes "?".
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

struct SmsFields {
    QString addressees;  // one or two numbers, as typed
    QString message;     // as typed; the signature is appended
    QString signature;
    QString user;        // the sender's own number
    QString password;
};

// "login=1&mobile=…&msg=…[Ketro软件]&sname=…&user=…&passwd=…", each value in
// GBK and percent-encoded.
QByteArray smsBody(const SmsFields& f);

// The first phrase of the reply table found in the reply text: its message,
// whether that message is an error box, and the status line.
struct SmsOutcome {
    QString message;
    bool error = false;
    QString status;
};
std::optional<SmsOutcome> judgeSmsReply(const QString& reply);
// The outcome of a send that ran out of time or failed (the table's last row).
SmsOutcome smsSendError();

// The addresses: VURNMAT_SMS_ENDPOINT, VURNMAT_SMS_PORTAL and VURNMAT_SMS_SIGNUP
// when set, otherwise the defaults.
QUrl smsEndpoint();
QString smsPortalPage();
QString smsSignUpPage();
// True for an https URL, or an http one on the loopback host.
bool isAcceptedSmsEndpoint(const QUrl& url);

}  // namespace vurn::admin
