#pragma once
// Opening web pages and mail links with the desktop's programs. Only http,
// https and mailto addresses are opened; anything else (files, programs,
// other schemes) is refused.

#include <QString>
#include <QUrl>

#include <functional>

namespace vurn::platform {

// True when the address is an http, https or mailto URL.
bool isOpenableLink(const QString& address);

// Opens the address with the desktop; false when refused or when the desktop
// could not open it.
bool openLink(const QString& address);

// A stored web address as the user typed it: "www.example.com" gains
// "http://"; then as openLink.
bool openWebAddress(const QString& address);

// "mailto:" + address + "?subject=" + subject.
QString mailLink(const QString& address, const QString& subject = QString());

// What actually opens a URL (QDesktopServices by default); tests replace it.
// nullptr restores the default.
using LinkOpener = std::function<bool(const QUrl&)>;
void setLinkOpener(LinkOpener opener);

}  // namespace vurn::platform
