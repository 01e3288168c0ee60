/*
 * Checks the path of a log message from CLogger or os::Printer to an event receiver. A recorder
 * stands in as the receiver and copies text and level, so the tests can tell what was delivered,
 * in what form, and what was held back. Printer and logger are tied by a static pointer, which the
 * printer test sets and which is null again once the logger is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLogger.h"
#include "IEventReceiver.h"
#include "irrMemHint.h"
#include "os.h"

using namespace irr;

namespace
{
struct Recorder : IEventReceiver
{
    struct Entry
    {
        std::string text;
        ELOG_LEVEL level;
    };
    std::vector<Entry> seen;
    bool absorb = false;

    bool OnEvent(const SEvent& e) override
    {
        EXPECT_EQ(e.EventType, EET_LOG_TEXT_EVENT);
        // Text goes into a std::string, so the entry does not depend on the event's pointer after
        // the call.
        seen.push_back({e.LogEvent.Text, e.LogEvent.Level});
        return absorb;
    }
};

TEST(Logger, LevelFilter)
{
    // A message passes when its level is at or above the logger's. ELL_NONE is the highest, so a
    // logger set to it still passes messages of that same level.
    struct Case
    {
        ELOG_LEVEL loggerLevel;
        ELOG_LEVEL messageLevel;
        bool delivered;
    } cases[] = {
        {ELL_WARNING, ELL_INFORMATION, false}, {ELL_WARNING, ELL_WARNING, true},
        {ELL_WARNING, ELL_ERROR, true},        {ELL_INFORMATION, ELL_INFORMATION, true},
        {ELL_NONE, ELL_ERROR, false},          {ELL_NONE, ELL_NONE, true},
    };
    for (const Case& c : cases)
    {
        Recorder r;
        CLogger logger(&r);
        EXPECT_EQ(logger.getLogLevel(), ELL_INFORMATION);
        logger.setLogLevel(c.loggerLevel);
        logger.log("a", c.messageLevel);
        logger.log("b", "hint", c.messageLevel);
        logger.log(L"c", c.messageLevel);
        logger.log(L"d", L"hint", c.messageLevel);
        // Four overloads are called per case, so either all four messages arrive or none does.
        EXPECT_EQ(r.seen.size(), c.delivered ? 4u : 0u) << c.loggerLevel << "/" << c.messageLevel;
        for (const Recorder::Entry& e : r.seen)
            EXPECT_EQ(e.level, c.messageLevel);
    }
}

TEST(Logger, PrinterHandsTextAndHintToTheLogger)
{
    Recorder r;
    // On the heap because the final drop deletes it. Storing it in the printer takes no reference,
    // so that one drop is enough.
    CLogger* logger = new (MEMHINT_NONE) CLogger(&r);
    os::Printer::Logger = logger;
    os::Printer::log("Could not open file. Zipfile not added", "data.bar", ELL_ERROR);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].text, "Could not open file. Zipfile not added: data.bar");
    EXPECT_EQ(r.seen[0].level, ELL_ERROR);

    // The plain forms write nothing, and the printer's level is always 3.
    os::Printer::log("plain", ELL_ERROR);
    os::Printer::log(L"plain wide", ELL_ERROR);
    os::Printer::print("print");
    os::Printer::setLogLevel(ELL_INFORMATION);
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(os::Printer::getLogLevel(), ELL_NONE);
    // Changing the logger's own level does not show through the printer either.
    logger->setLogLevel(ELL_WARNING);
    EXPECT_EQ(os::Printer::getLogLevel(), 3);

    // Destroying the logger takes it out of the printer.
    EXPECT_TRUE(logger->drop());
    EXPECT_EQ(os::Printer::Logger, nullptr);
    // With no logger set, the call has to return without using the pointer.
    os::Printer::log("nobody listens", "x", ELL_ERROR);
}

TEST(Logger, CompositionNullsAndWideText)
{
    Recorder r;
    CLogger logger(&r);
    logger.log("text", (const c8*)0, ELL_WARNING);
    logger.log((const c8*)0, "hint", ELL_WARNING);
    // Characters above 255 keep only their low 8 bits.
    const wchar_t wide[] = {0x141, 0x2042, L'c', 0};
    logger.log(wide, ELL_ERROR);
    logger.log(wide, L"\x1e9", ELL_ERROR);
    logger.log((const wchar_t*)0, ELL_ERROR);
    ASSERT_EQ(r.seen.size(), 5u);
    // A null text or hint counts as empty, but the ": " separator stays.
    EXPECT_EQ(r.seen[0].text, "text: ");
    EXPECT_EQ(r.seen[1].text, ": hint");
    // 0x141 keeps 0x41, which is 'A', and 0x2042 keeps 0x42, which is 'B'.
    EXPECT_EQ(r.seen[2].text, "ABc");
    EXPECT_EQ(r.seen[3].text, "ABc: \xe9");
    EXPECT_EQ(r.seen[4].text, "");
}

TEST(Logger, ReceiverCanBeReplacedOrRemoved)
{
    Recorder first, second;
    CLogger logger(&first);
    // The recorder now returns true from OnEvent; the message is still recorded once.
    first.absorb = true;
    logger.log("one", ELL_ERROR);
    logger.setReceiver(&second);
    logger.log("two", ELL_ERROR);
    // With no receiver, messages are discarded and do not go back to an earlier one, so both
    // counts stay at 1.
    logger.setReceiver(0);
    logger.log("dropped", ELL_ERROR);
    logger.log("dropped", "too", ELL_ERROR);
    ASSERT_EQ(first.seen.size(), 1u);
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0].text, "two");
}

} // namespace
