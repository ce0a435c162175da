#include "platform/links.h"

#include <QDesktopServices>

namespace vurn::platform {
namespace {

LinkOpener& opener() {
    static LinkOpener o;
    return o;
}

// Tolerant: a stored address may carry blanks, which become %20.
QUrl parse(const QString& address) { return QUrl(address.trimmed(), QUrl::TolerantMode); }

}  // namespace

bool isOpenableLink(const QString& address) {
    const QUrl url = parse(address);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto")) return !url.path().trimmed().isEmpty();
    return false;
}

bool openLink(const QString& address) {
    if (!isOpenableLink(address)) return false;
    const QUrl url = parse(address);
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

bool openWebAddress(const QString& address) {
    QString a = address.trimmed();
    if (!a.isEmpty() && !a.contains(QLatin1String("://")) && !a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        a.prepend(QLatin1String("http://"));
    return openLink(a);
}

QString mailLink(const QString& address, const QString& subject) {
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject;
}

void setLinkOpener(LinkOpener o) { opener() = std::move(o); }

}  // namespace vurn::platform
