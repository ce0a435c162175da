/*
 * Turns the fields of a short message into a form body and the service's reply into an outcome.
 * Text goes from QString through UTF-8 to GBK bytes in one iconv loop, and only then is
 * percent-encoded; replies in GBK come back through the same loop. Judging a reply is a search by
 * phrase in a fixed order, and the addresses come from the environment. The functions share no
 * changing state and need no order of calls.
 */
#include "admin/sms_request.h"

#include <QHostAddress>

#include <iconv.h>

#include <cerrno>

namespace vurn::admin {
namespace {

// One conversion through iconv; an unconvertible character is replaced.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement) {
    iconv_t cd = iconv_open(to, from);
    // With no converter for the pair the result is empty, the same as for empty input.
    if (cd == iconv_t(-1)) return QByteArray();
    QByteArray out;
    QByteArray buffer(4096, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t left = size_t(in.size());
    while (left > 0) {
        char* dst = buffer.data();
        size_t room = size_t(buffer.size());
        // iconv moves src and left past what it converted, even when it fails. A full buffer
        // (E2BIG) is therefore no error: the output is kept and the next round goes on from there
        // with the buffer empty again.
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer.constData(), buffer.size() - qsizetype(room));
        if (r == size_t(-1) && errno != E2BIG) {
            // A character the target lacks, or a broken sequence: skip one
            // character (UTF-8) or one byte (GBK).
            size_t skip = 1;
            // The lead byte gives the length: 0xF0 and above is four bytes, so an emoji becomes
            // one "?" and not one for each of its bytes.
            if (qstrcmp(from, "UTF-8") == 0) {
                const unsigned char c = static_cast<unsigned char>(*src);
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            }
            // A sequence cut off at the end of the input would otherwise take left below zero, and
            // as an unsigned value it would wrap.
            skip = std::min(skip, left);
            src += skip;
            left -= skip;
            out.append(replacement);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QByteArray toGbk(const QString& text) { return convert("GBK", "UTF-8", text.toUtf8(), "?"); }

QString fromGbk(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, QByteArray("\xEF\xBF\xBD")));
}

QByteArray smsBody(const SmsFields& f) {
    // Encoding works on GBK bytes, so "中" becomes "%D6%D0", and a typed "&" becomes "%26" and
    // cannot start a new field.
    auto value = [](const QString& text) { return toGbk(text).toPercentEncoding(); };
    return QByteArray("login=1&mobile=") + value(f.addressees) + "&msg=" +
           value(f.message + QStringLiteral(" [Ketro软件]")) + "&sname=" + value(f.signature) + "&user=" +
           value(f.user) + "&passwd=" + value(f.password);
}

std::optional<SmsOutcome> judgeSmsReply(const QString& reply) {
    struct Row {
        const char* phrase;
        const char* message;
        bool error;
        const char* status;
    };
    // The order matters, since the first phrase found wins: "密码错误" also contains "错误", so the
    // general row must stay last.
    static const Row rows[] = {
        {"发送成功", "信息发送成功", false, " 已经发送成功"},
        {"注册", "您还没有在新浪注册", false, " 没有注册"},
        {"密码错误", "您输入的密码错了", false, " 密码无效"},
        {"请输入用户或密码", "请输入用户或密码", false, " 请输入用户或密码"},
        {"请输入朋友的手机号", "您要发送的手机号错了", false, " 发送手机号错误"},
        {"请输入要发送的信息", "请输入要发送的信息", false, " 发送错误"},
        {"对方不是移动全球通用户", "对方不是移动全球通用户", false, " 对方不是移动全球通用户"},
        {"错误", "发送错误", true, " 发送错误"},
    };
    for (const Row& r : rows)
        if (reply.contains(QString::fromUtf8(r.phrase)))
            return SmsOutcome{QString::fromUtf8(r.message), r.error, QString::fromUtf8(r.status)};
    return std::nullopt;
}

SmsOutcome smsSendError() { return SmsOutcome{QStringLiteral("发送错误"), true, QStringLiteral(" 发送错误")}; }

namespace {
QString setting(const char* name, const char* fallback) {
    const QString set = qEnvironmentVariable(name);
    return set.isEmpty() ? QString::fromLatin1(fallback) : set;
}
}  // namespace

QUrl smsEndpoint() {
    return QUrl(setting("VURNMAT_SMS_ENDPOINT", "https://sms.ketro.example.com/cgi-bin/sms/sendto.cgi"));
}
QString smsPortalPage() { return setting("VURNMAT_SMS_PORTAL", "https://www.ketro.example.com/"); }
QString smsSignUpPage() { return setting("VURNMAT_SMS_SIGNUP", "https://sms.ketro.example.com/"); }

bool isAcceptedSmsEndpoint(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    if (url.scheme() != QLatin1String("http")) return false;
    if (url.host() == QLatin1String("localhost")) return true;
    // Only a literal address parses here; another host name gives a null address and is refused
    // without a lookup.
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

}  // namespace vurn::admin
