#pragma once
// "发送手机短信息【移动全球通用户】": a short message through an outside
// short-message web service, sent as an HTTP POST without blocking the
// window. The button reads "取消发送" while a send is under way, and a click
// then cancels; the connection and the reply each have a time limit, which
// ends the send as the reply table's general error. The password travels only
// in the request body: it is never logged or kept.

#include "admin/sms_request.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace vurn::admin {

inline const QString kSendCaption = QStringLiteral("发送信息");
inline const QString kCancelSendCaption = QStringLiteral("取消发送");

class FrmSMS : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmSMS(const QString& skinFile, QWidget* parent = nullptr);
    ~FrmSMS() override;

    // How long the connection and the reply may take (milliseconds).
    void setTimeLimits(int connectMs, int replyMs);
    bool sending() const { return ImageButton1(2)->text() == kCancelSendCaption; }

    QLineEdit* Text1 = nullptr;       // addressees
    QLineEdit* Text2 = nullptr;       // own number
    QLineEdit* Text3 = nullptr;       // password
    QLineEdit* Text4 = nullptr;       // signature
    QPlainTextEdit* Text5 = nullptr;  // message, at most 50 characters
    QLabel* Label1 = nullptr;
    platform::ControlArray<QLabel> Label2;
    QLabel* Label6 = nullptr;         // status
    QLabel* Label8 = nullptr;         // note
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 2 发送/取消
    platform::ControlArray<QPushButton> C1;            // 0 portal, 1 sign-up

protected:
    void reject() override;

private:
    void sendClicked();
    void send();
    void cancel(const QString& status);
    void dataArrived();
    void finish(const SmsOutcome& outcome);
    void stopReply();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QByteArray replyBytes_;  // what the current send's reply has brought so far
    QTimer connectTimer_;
    QTimer replyTimer_;
};

}  // namespace vurn::admin
