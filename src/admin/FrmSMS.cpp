/*
 * Lays out the short-message form and runs one send at a time without blocking the window.
 * sendClicked checks the boxes and then either cancels the send under way or starts a new one,
 * which the reply's signals and two timers carry on. A result, an error or a timeout ends in
 * finish, the user's own stop in cancel, and both tear the request down through stopReply. The
 * signal handlers compare their reply with reply_, so that a late signal of an earlier send cannot
 * touch the current one.
 */
#include "admin/FrmSMS.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/links.h"
#include "platform/text_boxes.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vurn::admin {
namespace {

using platform::placeTwips;

// Counted in QString units: a common Chinese character is one, a character outside Unicode's basic
// plane is two.
constexpr int kMessageLimit = 50;
constexpr int kDefaultConnectMs = 15000;
constexpr int kDefaultReplyMs = 30000;

QLabel* smsLabel(QWidget* parent, const QString& text, int left, int top, int width, int height = 255) {
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace

FrmSMS::FrmSMS(const QString& skinFile, QWidget* parent)
    : platform::WorkingWindow(parent), network_(new QNetworkAccessManager(this)) {
    setWindowTitle(QStringLiteral("发送手机短信息【移动全球通用户】"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6600, 5400);
    applySkin(skinFile);

    Label1 = smsLabel(this, QStringLiteral("对方手机号[最多2个]之间用半角逗号分隔（1角/条）"), 120, 120, 6360);
    Text1 = new QLineEdit(this);
    placeTwips(Text1, 120, 420, 6360, 285);
    const char* const labels[] = {"您的手机号码", "您在新浪上的密码", "您的签名"};
    // Addresses of the members, so that the loop can create Text2, Text3 and Text4, at 840, 1260
    // and 1680 twips.
    QLineEdit** boxes[] = {&Text2, &Text3, &Text4};
    for (int i = 0; i < 3; ++i) {
        const int top = 840 + i * 420;
        Label2.add(i, smsLabel(this, QString::fromUtf8(labels[i]), 120, top + 30, 1860));
        *boxes[i] = new QLineEdit(this);
        placeTwips(*boxes[i], 2040, top, 4440, 285);
    }
    Text3->setEchoMode(QLineEdit::Password);
    Label2.add(3, smsLabel(this, QStringLiteral("发送内容[最多50字]"), 120, 2130, 3000));
    Text5 = new QPlainTextEdit(this);
    placeTwips(Text5, 120, 2430, 6360, 900);
    // At most fifty characters, however they arrive.
    connect(Text5, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = platform::boxText(Text5);
        if (t.size() <= kMessageLimit) return;
        QTextCursor c = Text5->textCursor();
        // Taken before the text is replaced, since setPlainText moves the cursor. With 53
        // characters and the cursor at 52, the text is cut to 50 and the cursor lands at 50.
        const int pos = c.position();
        // This sends textChanged again and runs the handler nested; the size test above ends that
        // second run.
        Text5->setPlainText(t.left(kMessageLimit));
        c.setPosition(std::min(pos, kMessageLimit));
        Text5->setTextCursor(c);
    });

    Label6 = smsLabel(this, QStringLiteral("当前状态"), 120, 3450, 3600);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label8 = smsLabel(this,
                   QStringLiteral("    由于本系统是利用新浪的短信发送引擎进行短信发送的，所以请为您使用的手机在新浪的网站进行登记注册"
                                  "【不超过15秒】"),
                   120, 3780, 6360, 600);
    Label8->setWordWrap(true);

    auto button = [this](platform::ControlArray<QPushButton>& array, int i, const QString& caption, int left,
                         int top, int width) {
        auto* b = array.add(i, new QPushButton(caption, this));
        placeTwips(b, left, top, width, 465);
        b->setAutoDefault(false);
    };
    button(C1, 0, QStringLiteral("浏览新浪网"), 120, 4680, 1500);
    button(C1, 1, QStringLiteral("在新浪网上注册我的手机"), 1740, 4680, 2400);
    button(ImageButton1, 2, kSendCaption, 4260, 4680, 1155);
    button(ImageButton1, 0, QStringLiteral("&Q 退 出"), 5430, 4680, 1050);
    ImageButton1.onClicked([this](int i) {
        if (i == 2) sendClicked();
        else reject();
    });
    C1.onClicked([](int i) {
        // Only http and https pages open; a refusal says nothing.
        platform::openLink(i == 0 ? smsPortalPage() : smsSignUpPage());
    });
    // Only Ctrl+Q: the other buttons have no key.
    keys().setCaptionKeys(false);
    keys().bind(u'Q', ImageButton1(0));

    // Each limit fires at most once per start; a repeating timer would go on firing until stopped.
    connectTimer_.setSingleShot(true);
    replyTimer_.setSingleShot(true);
    setTimeLimits(kDefaultConnectMs, kDefaultReplyMs);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { finish(smsSendError()); });
    connect(&replyTimer_, &QTimer::timeout, this, [this] { finish(smsSendError()); });
}

// Ends a running send while the timers and the buffer still exist; the base class deletes the
// child objects, the network manager among them, only after these members are gone.
FrmSMS::~FrmSMS() { stopReply(); }

void FrmSMS::setTimeLimits(int connectMs, int replyMs) {
    connectTimer_.setInterval(connectMs);
    replyTimer_.setInterval(replyMs);
}

void FrmSMS::reject() {
    // The connection closes with the window.
    stopReply();
    platform::WorkingWindow::reject();
}

void FrmSMS::sendClicked() {
    // The checks come first, for a cancel too.
    struct Check {
        QString text;
        const char* message;
    };
    // The signature is not in the table, so it may stay empty.
    const Check checks[] = {{platform::boxText(Text1), "对不起，请输入对方手机号码！"},
                            {platform::boxText(Text2), "对不起，请输入您的手机号码！"},
                            {Text3->text(), "对不起，请输入您的手机在新浪网上的密码！"},
                            {platform::boxText(Text5), "对不起，不得发送空信息，请输入短信息内容！"}};
    for (const Check& c : checks) {
        if (c.text.trimmed().isEmpty()) {
            platform::information(this, QString::fromUtf8(c.message));
            return;
        }
    }
    if (sending()) {
        cancel(QStringLiteral(" 用户取消"));
        return;
    }
    send();
}

void FrmSMS::send() {
    const QUrl endpoint = smsEndpoint();
    // Tested before the caption or a timer is touched, so a refusal leaves the window ready for
    // another try.
    if (!isAcceptedSmsEndpoint(endpoint)) {
        platform::information(this, QStringLiteral("对不起，短信服务的地址 [%1] 不可用！").arg(endpoint.toString()));
        return;
    }
    // Each send is judged by its own reply alone.
    replyBytes_.clear();
    QByteArray body = smsBody({platform::boxText(Text1), platform::boxText(Text5), platform::boxText(Text4), platform::boxText(Text2), Text3->text()});
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept-Language", "zh-cn");
    // Qt follows no redirect then, so the form with the password is not sent on to another
    // address; such a reply is judged by its own content.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply_ = network_->post(request, body);
    // The request, password included, is not kept once it is handed over.
    body.fill('\0');
    body.clear();

    Label6->setText(QStringLiteral(" 正在连接主机..."));
    // sending() reads this caption, so it is the state itself and not just a label; cancel and
    // finish must put the old one back.
    ImageButton1(2)->setText(kCancelSendCaption);
    connectTimer_.start();
    // The handlers keep this copy to compare with, because reply_ may be empty or belong to a
    // newer send when they run.
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::requestSent, this, [this, reply] {
        if (reply != reply_) return;
        connectTimer_.stop();
        Label6->setText(QStringLiteral(" 正在发送短信息..."));
        // The second limit runs from the sent request to the result. Arriving data does not
        // restart it, so by default the whole reply has 30000 ms.
        replyTimer_.start();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == reply_) dataArrived();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply != reply_) return;
        // Takes in the last bytes first. If they decide the result, finish has already cleared
        // reply_, and the test below then prevents a second, general message.
        dataArrived();
        // A reply that ended without a known phrase, or a failed connection.
        if (reply_ == reply) finish(smsSendError());
    });
}

void FrmSMS::dataArrived() {
    if (!reply_) return;
    replyBytes_ += reply_->readAll();
    // All bytes so far are decoded anew each time, so a phrase or a two-byte character split
    // between two arrivals is recognised once the rest is there.
    if (const std::optional<SmsOutcome> outcome = judgeSmsReply(fromGbk(replyBytes_))) finish(*outcome);
}

void FrmSMS::stopReply() {
    connectTimer_.stop();
    replyTimer_.stop();
    if (QNetworkReply* r = reply_) {
        // reply_ is cleared and the signals are cut before abort, because abort makes the reply
        // send finished at once. deleteLater is needed since this can run inside one of the
        // reply's own signals.
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    replyBytes_.clear();
}

// Unlike finish, this shows only the status text and no message box.
void FrmSMS::cancel(const QString& status) {
    stopReply();
    ImageButton1(2)->setText(kSendCaption);
    Label6->setText(status);
}

void FrmSMS::finish(const SmsOutcome& outcome) {
    // The send is ended and the caption restored before the message appears, so no timer can fire
    // for this send while the message is open.
    stopReply();
    Label6->setText(outcome.status);
    ImageButton1(2)->setText(kSendCaption);
    if (outcome.error) platform::critical(this, outcome.message);
    else platform::information(this, outcome.message);
}

}  // namespace vurn::admin
