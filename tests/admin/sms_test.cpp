// The short-message window against a service of our own on the loopback host.
#include "admin/FrmSMS.h"
#include "admin/sms_request.h"
#include "platform/links.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using namespace vurn;
using admin::FrmSMS;

namespace {

// One HTTP exchange at a time: the requests as received, each answered by
// the next reply of the script (a reply is its pieces, sent apart; none: the
// service stays silent).
class FakeService : public QObject {
public:
    // No port is given, so the system picks a free one and endpoint() reads it back; a fixed port
    // could already be taken.
    FakeService() {
        server_.listen(QHostAddress::LocalHost);
        // The service lives on the test's own thread and works only while the event loop runs.
        // Tests must wait with waitIdle() or qWaitFor(); a blocking wait would keep the reply from
        // ever being sent.
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Each connection has its own buffer, shared with the lambda because it must
                // outlive this handler and collect data over several readyRead signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                    *buffer += s->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    // The blank line that ends the header has not arrived yet; the bytes stay in
                    // the buffer until the next signal.
                    if (end < 0) return;
                    const QByteArray head = buffer->left(end);
                    // Stays 0 without a Content-Length line, and the request then ends at its
                    // blank line. The header's name and colon take 15 characters, and trimmed()
                    // also removes the carriage return left by the split.
                    int length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
                    // The 4 is the blank line's "\r\n\r\n". With a header of 200 bytes and a body
                    // of 50, nothing is recorded before 254 bytes are there.
                    if (buffer->size() < end + 4 + length) return;
                    // Recorded before answering, so a request that gets no reply can still be seen
                    // by the test.
                    heads.push_back(head);
                    bodies.push_back(buffer->mid(end + 4, length));
                    // Emptied so that a further request on the same connection is read from its
                    // own first byte.
                    buffer->clear();
                    answer(s);
                });
            }
        });
    }
    QString endpoint() const {
        return QStringLiteral("http://127.0.0.1:%1/cgi-bin/sms/sendto.cgi").arg(server_.serverPort());
    }
    // The next reply, in pieces of text; an empty list stays silent.
    void reply(const QStringList& pieces) { replies_.push_back(pieces); }

    std::vector<QByteArray> heads;
    std::vector<QByteArray> bodies;

private:
    // An empty script and an empty reply both mean silence, but the empty reply is used up: it
    // silences exactly one request, and the next request gets the entry after it.
    void answer(QTcpSocket* s) {
        if (replies_.empty()) return;
        const QStringList pieces = replies_.front();
        replies_.pop_front();
        if (pieces.isEmpty()) return;
        QList<QByteArray> bytes;
        // Counts GBK bytes, not characters, and covers all the pieces. The client can thus tell
        // from the header that the first piece is not the whole reply.
        int total = 0;
        for (const QString& p : pieces) {
            bytes << admin::toGbk(p);
            total += int(bytes.back().size());
        }
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: " +
                 QByteArray::number(total) + "\r\n\r\n");
        s->write(bytes.front());
        s->flush();
        // The rest comes a moment later, as a second piece of data.
        for (int i = 1; i < bytes.size(); ++i) {
            // A cancel or a closed window may destroy the socket before the timer fires; the
            // guarded pointer is then null and the piece is dropped.
            QPointer<QTcpSocket> socket(s);
            // The delay grows with the index, 150 ms for the second piece and 300 ms for a third,
            // which keeps them in order and apart.
            QTimer::singleShot(150 * i, this, [socket, piece = bytes[i]] {
                if (socket) {
                    socket->write(piece);
                    socket->flush();
                }
            });
        }
    }

    QTcpServer server_;
    std::deque<QStringList> replies_;
};

class SmsTest : public ::testing::Test {
protected:
    // The service is already listening when SetUp runs, so the address put into the environment
    // carries its real port. It is set before the window is built.
    void SetUp() override {
        endpoint_ = std::make_unique<test::ScopedEnv>("VURNMAT_SMS_ENDPOINT", service.endpoint().toUtf8());
        w = std::make_unique<FrmSMS>(QStringLiteral("green.vzk"));
        // The second limit is the one for the reply, which CancelAndSilence shortens to force a
        // timeout.
        w->setTimeLimits(3000, 3000);
        w->show();
    }
    void fill() {
        w->Text1->setText("13800000000,13900000000");
        w->Text2->setText("13700000000");
        // The characters &, =, % and the blank have a meaning in a form body, so a field sent
        // without encoding would split into other pairs or decode wrongly.
        w->Text3->setText("p&ss=w 密码%");
        w->Text5->setPlainText("  明天 9:00 到货 100% a+b");
    }
    // Keeps the event loop running, which both the window and the service need, and returns false
    // if sending has not ended in time.
    bool waitIdle(int ms = 5000) {
        return QTest::qWaitFor([&] { return !w->sending(); }, ms);
    }
    // Members are destroyed in reverse order: the window goes first, then the environment setting
    // and the dialogs, and the service last.
    FakeService service;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScopedEnv> endpoint_;
    std::unique_ptr<FrmSMS> w;
};

TEST_F(SmsTest, TheChecksComeInTheirOrder) {
    struct Step {
        std::function<void()> fill;
        const char* message;
    };
    // The steps build on each other. Each adds only what the previous message asked for, so a new
    // message also proves that the earlier check now passes. Blanks alone count as empty for the
    // number and for the text.
    const Step steps[] = {
        {[] {}, "对不起，请输入对方手机号码！"},
        {[&] { w->Text1->setText("  "); }, "对不起，请输入对方手机号码！"},
        {[&] { w->Text1->setText("138"); }, "对不起，请输入您的手机号码！"},
        {[&] { w->Text2->setText("137"); }, "对不起，请输入您的手机在新浪网上的密码！"},
        {[&] { w->Text3->setText("x"); w->Text5->setPlainText("   "); }, "对不起，不得发送空信息，请输入短信息内容！"},
    };
    for (const Step& s : steps) {
        s.fill();
        dialogs.clear();
        test::click(w->ImageButton1(2));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(s.message)});
        EXPECT_FALSE(w->sending());
    }
    // A request sent by mistake would need the event loop to reach the service; without this wait
    // the list would be empty in any case.
    QTest::qWait(50);
    EXPECT_TRUE(service.bodies.empty());
}

// The body: every field in its order, in GBK, percent-encoded; the password
// only there.
TEST_F(SmsTest, TheBodyCarriesTheFieldsInGbk) {
    fill();
    service.reply({"<html>短信发送成功！</html>"});
    test::click(w->ImageButton1(2));
    // The click returns before any network event is handled, so the window is still sending and
    // shows its first status.
    EXPECT_TRUE(w->sending());
    EXPECT_EQ(w->Label6->text(), " 正在连接主机...");
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(service.bodies.size(), 1u);
    const QByteArray body = service.bodies[0];
    EXPECT_TRUE(body.startsWith("login=1&mobile="));
    EXPECT_TRUE(body.contains("&sname=&user="));  // an empty signature
    // The declared length is that of the encoded body, in which a Chinese character takes more
    // room than its two GBK bytes.
    EXPECT_TRUE(service.heads[0].contains("Content-Length: " + QByteArray::number(body.size())));
    EXPECT_TRUE(service.heads[0].contains("POST /cgi-bin/sms/sendto.cgi"));
    QStringList keys, values;
    for (const QByteArray& pair : body.split('&')) {
        // Splitting at raw & and = works only if those inside the values were encoded. An
        // unencoded password would add a pair, and the list of keys below would not match.
        const int eq = pair.indexOf('=');
        ASSERT_GT(eq, 0) << pair.toStdString();
        keys << QString::fromLatin1(pair.left(eq));
        // Decoding reverses the sender's steps: percent signs first, giving GBK bytes, then GBK to
        // text.
        values << admin::fromGbk(QByteArray::fromPercentEncoding(pair.mid(eq + 1)));
    }
    EXPECT_EQ(keys, (QStringList{"login", "mobile", "msg", "sname", "user", "passwd"}));
    // The message keeps its leading blanks and gains a tag at its end.
    EXPECT_EQ(values, (QStringList{"1", "13800000000,13900000000", "  明天 9:00 到货 100% a+b [Ketro软件]", "",
                                   "13700000000", "p&ss=w 密码%"}));
    // GBK: a Chinese character is two bytes.
    EXPECT_TRUE(body.contains("msg=%20%20" + admin::toGbk("明天").toPercentEncoding()));
    EXPECT_EQ(admin::toGbk("明天").size(), 4);
    EXPECT_EQ(dialogs.texts(), QStringList{"信息发送成功"});
    EXPECT_EQ(w->Label6->text(), " 已经发送成功");
    EXPECT_EQ(w->ImageButton1(2)->text(), admin::kSendCaption);
}

TEST_F(SmsTest, RepliesAreJudgedByTheirFirstPhrase) {
    struct Case {
        const char* name;
        QStringList pieces;
        const char* message;
        platform::Icon icon;
        const char* status;
    };
    // The cases fix the order of judgement: success, then a wrong password, then the general
    // error, as 密码错误 also contains 错误. In the first case 发送成功 is cut between the pieces, so it is
    // found only once they are joined.
    const Case cases[] = {
        {"a reply in two pieces", {"<html>短信发", "送成功</html>"}, "信息发送成功", platform::Icon::Information,
         " 已经发送成功"},
        {"a wrong password beside a success counts as sent", {"密码错误 发送成功"}, "信息发送成功",
         platform::Icon::Information, " 已经发送成功"},
        {"a wrong password, not the general error", {"密码错误"}, "您输入的密码错了", platform::Icon::Information,
         " 密码无效"},
        {"the general error", {"未知错误"}, "发送错误", platform::Icon::Critical, " 发送错误"},
        {"not registered", {"请先注册"}, "您还没有在新浪注册", platform::Icon::Information, " 没有注册"},
    };
    fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        service.reply(c.pieces);
        test::click(w->ImageButton1(2));
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].icon, c.icon);
        EXPECT_EQ(w->Label6->text(), QString::fromUtf8(c.status));
    }
}

TEST_F(SmsTest, CancelAndSilence) {
    fill();
    // Cancel while the service is silent: no message box.
    service.reply({});
    test::click(w->ImageButton1(2));
    // Waits until the request has arrived, so that the cancel falls into the wait for a reply and
    // not into the connecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.bodies.empty(); }, 3000));
    EXPECT_EQ(w->ImageButton1(2)->text(), admin::kCancelSendCaption);
    test::click(w->ImageButton1(2));
    // A cancel takes effect within the click, so no wait is needed before these checks.
    EXPECT_EQ(w->Label6->text(), " 用户取消");
    EXPECT_EQ(w->ImageButton1(2)->text(), admin::kSendCaption);
    EXPECT_TRUE(dialogs.messages().empty());

    // Silence past the reply's time limit ends as the general error.
    w->setTimeLimits(3000, 300);
    service.reply({});
    test::click(w->ImageButton1(2));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w->Label6->text(), " 发送错误");
    EXPECT_EQ(dialogs.texts(), QStringList{"发送错误"});

    // The next send is judged by its own reply alone.
    dialogs.clear();
    // The two silent entries were used up by the requests above, so this reply goes to the next
    // one.
    service.reply({"发送成功"});
    test::click(w->ImageButton1(2));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(dialogs.texts(), QStringList{"信息发送成功"});

    // The checks also guard a cancel.
    service.reply({});
    test::click(w->ImageButton1(2));
    w->Text1->clear();
    dialogs.clear();
    test::click(w->ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), QStringList{"对不起，请输入对方手机号码！"});
    // The button runs the checks before it cancels: with the number emptied, the click only raises
    // the message and the sending goes on.
    EXPECT_TRUE(w->sending());
    // Ctrl+Q closes the connection and the window.
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->sending() && w->isVisible());
}

TEST(SmsEndpoint, HttpsOrLoopbackOnly) {
    struct Case {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://sms.example.com/cgi-bin/sms/sendto.cgi", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://sms.example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(admin::isAcceptedSmsEndpoint(QUrl(c.url)), c.accepted) << c.url;

    test::ScriptedDialogs dialogs;
    test::ScopedEnv env("VURNMAT_SMS_ENDPOINT", QByteArray("http://sms.example.com/x"));
    FrmSMS w(QStringLiteral("green.vzk"));
    // Every field is filled so that the checks for empty fields pass and the refusal of the
    // address is what stops the sending.
    w.Text1->setText("1");
    w.Text2->setText("2");
    w.Text3->setText("3");
    w.Text5->setPlainText("4");
    test::click(w.ImageButton1(2));
    EXPECT_FALSE(w.sending());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("http://sms.example.com/x"));
}

// The two pages open only as web addresses.
TEST(SmsPages, OpenOnlyWebAddresses) {
    test::ScriptedDialogs dialogs;
    QStringList opened;
    // Takes the place of the real opener: the test records the addresses and starts no browser.
    platform::setLinkOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    {
        test::ScopedEnv portal("VURNMAT_SMS_PORTAL", QByteArray("https://portal.example.com/"));
        // An address that is not a web address is dropped silently: it never reaches the opener,
        // and no message box appears.
        test::ScopedEnv signUp("VURNMAT_SMS_SIGNUP", QByteArray("file:///etc/passwd"));
        FrmSMS w(QStringLiteral("green.vzk"));
        test::click(w.C1(0));
        test::click(w.C1(1));
    }
    // The opener refers to the local list, so it has to be removed before this test ends.
    platform::setLinkOpener(nullptr);
    EXPECT_EQ(opened, QStringList{"https://portal.example.com/"});
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(SmsMessage, TakesFiftyCharactersAtMost) {
    test::ScriptedDialogs dialogs;
    FrmSMS w(QStringLiteral("green.vzk"));
    w.Text5->setPlainText(QString(60, u'字'));
    // The limit counts characters, not bytes: fifty of these take 100 bytes in GBK. Text beyond it
    // is cut off even when set by the program.
    EXPECT_EQ(w.Text5->toPlainText().size(), 50);
}

}  // namespace
