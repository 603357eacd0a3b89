/*
 * Checks that DeliverShowingErrors passes through the handler's own true or false result. When the
 * handler throws, the call returns false and shows exactly one message: the exception's text, or a
 * fixed text for a non-standard exception.
 */
#include "platform/ErrorBox.h"

#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorBox, AnExceptionEndsTheHandlerAndShowsItsText)
{
    struct TCase
    {
        std::function<bool()> Handler;
        bool Result;
        QString Shown; // empty: no message
    };
    const TCase cases[] = {
        {[] { return true; }, true, {}},
        {[] { return false; }, false, {}},
        {[]() -> bool { throw std::runtime_error("TSimpleCodec.Begin_EncryptMemory - Wrong mode."); }, false,
         QStringLiteral("TSimpleCodec.Begin_EncryptMemory - Wrong mode.")},
        {[]() -> bool { throw std::runtime_error("Nem írható: \xc3\xa1"); }, false, QStringLiteral("Nem írható: á")},
        {[]() -> bool { throw 42; }, false, QStringLiteral("Unknown exception.")},
    };
    for (const TCase& c : cases) {
        // Fresh services for each case, so messages from one case cannot count toward the next.
        TFakeServices services;
        EXPECT_EQ(DeliverShowingErrors(c.Handler, &services), c.Result);
        if (c.Shown.isEmpty()) {
            EXPECT_TRUE(services.Messages.empty());
        } else {
            ASSERT_EQ(services.Messages.size(), 1u);
            EXPECT_EQ(services.Messages[0].Text, c.Shown);
        }
    }
}
