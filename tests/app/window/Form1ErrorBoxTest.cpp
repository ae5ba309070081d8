/*
 * Checks that RunGuarded catches whatever a handler throws, returns false and shows one critical
 * box titled "Thermograph" with a single Ok button, its text taken from the thrown value. A
 * handler that returns normally yields true and shows no box. A plain message has no icon.
 */
#include "app/support/AppTestSupport.h"

#include "app/window/ErrorBox.h"
#include "base/Exception.h"
#include "meter/CommPort.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

TEST(ErrorBoxTest, EveryKindOfErrorIsShownAndTheProgramGoesOn) {
    // The expected text comes from the error's own Text(), so the check does not depend on its
    // wording.
    const ECommError commError(7);
    const struct {
        const char* kind;
        std::function<void()> handler;
        QString text;
    } cases[] = {
        {"Exception", [] { throw EFileError("Cannot open file /x/y.Ps"); },
         QStringLiteral("Cannot open file /x/y.Ps")},
        {"ECommError", [=] { throw commError; }, QString::fromStdString(commError.Text())},
        {"std::exception", [] { throw std::bad_alloc(); }, QString::fromStdString(std::bad_alloc().what())},
        {"anything else", [] { throw 42; }, QStringLiteral("An unknown error occurred.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ModalBoxAnswer answer;
        EXPECT_FALSE(RunGuarded(c.handler));
        const auto box = answer.Only();
        EXPECT_EQ(box.Text, c.text);
        EXPECT_EQ(box.Title, QStringLiteral("Thermograph"));
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_EQ(box.Buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }
}

TEST(ErrorBoxTest, AHandlerThatCompletesShowsNothing) {
    ModalBoxAnswer none(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
    bool ran = false;
    EXPECT_TRUE(RunGuarded([&] { ran = true; }));
    EXPECT_TRUE(ran);
    // Gives any box that was queued a chance to appear before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(none.Boxes().empty());
}

TEST(ErrorBoxTest, APlainMessageHasNoIconAndOneOkButton) {
    ModalBoxAnswer answer;
    ShowPlainMessage(QStringLiteral("Com1通讯端口打开失败!"));
    const auto box = answer.Only();
    EXPECT_EQ(box.Text, QStringLiteral("Com1通讯端口打开失败!"));
    EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.Buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

} // namespace
