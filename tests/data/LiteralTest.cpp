#include "Error.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <functional>
#include <iterator>
#include <string>
#include <type_traits>

// SQL comes only from the helpers: a string literal, SqlFormat, joining, the
// script reader. Nothing assembled at run time converts.
static_assert(std::is_constructible_v<SqlFragment, const char (&)[9]>);
static_assert(!std::is_constructible_v<SqlFragment, QString>);
static_assert(!std::is_constructible_v<SqlFragment, const QString &>);
static_assert(!std::is_constructible_v<SqlFragment, QLatin1String>);
static_assert(!std::is_constructible_v<SqlFragment, QByteArray>);
static_assert(!std::is_constructible_v<SqlFragment, std::string>);
static_assert(!std::is_constructible_v<SqlFragment, const char *>);
static_assert(!std::is_constructible_v<SqlFragment, char (&)[9]>);  // a buffer written at run time
static_assert(!std::is_constructible_v<SqlPattern, QString>);
static_assert(!std::is_constructible_v<SqlPattern, const char *>);
static_assert(!std::is_constructible_v<SqlPattern, char (&)[9]>);
static_assert(!std::is_constructible_v<SqlPattern, SqlFragment>);  // a fragment may hold typed text with "%"

class LiteralTest : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Novák" << "Novák";
        QTest::newRow("apostrophe") << "O'Brien" << "O''Brien";
        QTest::newRow("backslash") << "C:\\Data" << "C:\\\\Data";
        QTest::newRow("double quote") << "\"Zlatá\" rybka" << "\\\"Zlatá\\\" rybka";
        QTest::newRow("line break") << "a\r\nb" << "a\\r\\nb";
        QTest::newRow("tab") << "a\tb" << "a\\tb";
        QTest::newRow("zero") << QString("a") + QChar(0) + "b" << "a\\0b";
        // A backslash before a letter must not turn into an escape on the way back.
        QTest::newRow("backslash n typed") << "\\n" << "\\\\n";
        QTest::newRow("every special") << QString("'\\\"\r\n\t") + QChar(0) << "''\\\\\\\"\\r\\n\\t\\0";
    }

    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(EscapeSqlText(text), stored);
    }

    void unescapeGivesTheTextBack_data() { escape_data(); }

    void unescapeGivesTheTextBack()
    {
        // The database undoes the doubled quote; everything else comes back escaped.
        QFETCH(QString, text);
        QString fromDatabase = EscapeSqlText(text).replace("''", "'");
        QCOMPARE(UnescapeSqlText(fromDatabase), text);
    }

    void unescapeLeavesPlainTextAlone()
    {
        QCOMPARE(UnescapeSqlText("Žluťoučký kůň, 5 % (a/b)"), QString("Žluťoučký kůň, 5 % (a/b)"));
    }

    void datesAndTimes()
    {
        QCOMPARE(SqlDate(QDate(2024, 3, 7)), QString("07.03.2024"));
        QCOMPARE(SqlDate(NoDate()), QString(NoDateText));
        QCOMPARE(SqlTime(QTime(7, 5)), QString("07:05"));
        QCOMPARE(SqlTime(QTime(23, 59, 58)), QString("23:59"));
        QCOMPARE(SqlOptionalDate(false, QDate(2024, 3, 7)), QString("01.01.0001"));
        QCOMPARE(SqlOptionalDate(true, QDate(2024, 3, 7)), QString("07.03.2024"));
        QCOMPARE(SqlFlag(true), QString("1"));
        QCOMPARE(IfThenStr(false, "1", "0"), QString("0"));
        QCOMPARE(DisplayDate(QVariant(NoDate())), QString());
        QCOMPARE(DisplayDate(QVariant()), QString());
        QCOMPARE(DisplayDate(QVariant(QDate(2024, 3, 7))), QString("7.3.2024"));
    }

    void formatFillsPatterns()
    {
        QCOMPARE(SqlFormat("UPDATE T SET JMENO='%s', LEKAR=%s, DATUM='%s', CAS='%s', REGISTDNE='%s' WHERE ID=%d;",
                           {SqlValue::text("O'Neil"), SqlValue::flag(true), SqlValue::date(QDate(2024, 3, 7)),
                            SqlValue::time(QTime(8, 5)), SqlValue::optionalDate(std::nullopt), SqlValue::integer(42)}).text(),
                 QString("UPDATE T SET JMENO='O''Neil', LEKAR=1, DATUM='07.03.2024', CAS='08:05', "
                         "REGISTDNE='01.01.0001' WHERE ID=42;"));
        QCOMPARE(SqlFormat("SELECT %s FROM %s WHERE ID IN (%s);",
                           {SqlValue::names({"ID", "PRVPOMOC"}), SqlValue::name("URAZEVIDOVANY"),
                            SqlValue::integers({3, 1, 2})}).text(),
                 QString("SELECT ID, PRVPOMOC FROM URAZEVIDOVANY WHERE ID IN (3,1,2);"));
        QCOMPARE(SqlFormat("LEKAR=%d, PARENTID=%s", {SqlValue::flag(false), SqlValue::integer(-1)}).text(),
                 QString("LEKAR=0, PARENTID=-1"));
        QCOMPARE(SqlFormat("SELECT 100%% FROM X", {}).text(), QString("SELECT 100% FROM X"));
        // What a value holds is never read as a placeholder.
        QCOMPARE(SqlFormat("A='%s', B=%d", {SqlValue::text("%d %s %%"), SqlValue::integer(5)}).text(),
                 QString("A='%d %s %%', B=5"));
        QCOMPARE(SqlValue::optionalDate(QDate(2024, 3, 7)).literal(), QString("'07.03.2024'"));
        QCOMPARE(SqlValue::text("a\\b").literal(), QString("'a\\\\b'"));
        QCOMPARE(SqlValue::integer(7).literal(), QString("7"));
    }

    void fragmentsJoinWithWhatTheyWrite()
    {
        const SqlFragment name = SqlFormat("NAME='%s'", {SqlValue::text("Dílna 5 %").into("STREDISKA", "NAME")});
        const SqlFragment code = SqlFormat("STRED_ID='%s'", {SqlValue::text("S'1").into("STREDISKA", "STRED_ID")});
        const SqlFragment update =
            SqlFormat("UPDATE STREDISKA SET %s WHERE %s;",
                      {SqlValue::fragment(SqlFragment::join({name, code}, ", ")), SqlValue::fragment("ID=1")});
        QCOMPARE(update.text(), QString("UPDATE STREDISKA SET NAME='Dílna 5 %', STRED_ID='S''1' WHERE ID=1;"));
        QCOMPARE(update.assignments(), (QList<TextAssignment>{{"STREDISKA", "NAME", "Dílna 5 %"},
                                                              {"STREDISKA", "STRED_ID", "S'1"}}));
        QCOMPARE(("SELECT 1 " + SqlFragment("FROM X") + ";").text(), QString("SELECT 1 FROM X;"));
        QCOMPARE(SqlFragment::join({}, ", ").text(), QString());
        QCOMPARE(SqlFragment::literal(SqlValue::date(QDate(2024, 3, 7))).text(), QString("'07.03.2024'"));
        QCOMPARE(SqlFormat("UKON=%s", {SqlValue::memo("Ukon", "a\\b").into("URAZEVIDOVANY", "UKON")}).assignments(),
                 (QList<TextAssignment>{{"URAZEVIDOVANY", "UKON", "a\\b"}}));  // a memo is stored as typed
    }

    // Each case is a statement that must not be built: a value in the wrong
    // place (a text outside its quotes above all), a count that does not
    // match, or a value that has no literal.
    void formatRejectsMismatches_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(rejected)); ++i)
            QTest::newRow(rejected[i].name) << i;
    }

    void formatRejectsMismatches()
    {
        QFETCH(int, index);
        QVERIFY(!ErrorOf(rejected[index].build).isEmpty());
    }

private:
    struct Rejected
    {
        const char *name;
        std::function<void()> build;
    };
    static inline const Rejected rejected[] = {
        {"missing value", [] { SqlFormat("ID=%d AND X=%d", {SqlValue::integer(1)}); }},
        {"extra value", [] { SqlFormat("ID=%d", {SqlValue::integer(1), SqlValue::integer(2)}); }},
        {"unknown placeholder", [] { SqlFormat("ID=%x", {SqlValue::integer(1)}); }},
        {"text for integer", [] { SqlFormat("ID=%d", {SqlValue::text("1")}); }},
        {"text outside quotes", [] { SqlFormat("WHERE JMENO=%s", {SqlValue::text("x' OR 1=1 --")}); }},
        {"text half quoted", [] { SqlFormat("WHERE JMENO='%s", {SqlValue::text("x")}); }},
        {"date outside quotes", [] { SqlFormat("DATUM=%s", {SqlValue::date(QDate(2024, 1, 1))}); }},
        {"integer inside quotes", [] { SqlFormat("KOD='%s'", {SqlValue::integer(1)}); }},
        {"name inside quotes", [] { SqlFormat("X='%s'", {SqlValue::name("ZAMESTNANCI")}); }},
        {"list for integer", [] { SqlFormat("ID=%d", {SqlValue::integers({1, 2})}); }},
        {"empty list", [] { SqlValue::integers({}); }},
        {"name with a blank", [] { SqlValue::name("ZAMESTNANCI; DROP TABLE X"); }},
        {"name with a quote", [] { SqlValue::name("A'B"); }},
        {"name starting with a digit", [] { SqlValue::name("1A"); }},
        {"empty name", [] { SqlValue::name(""); }},
        {"one bad name in a list", [] { SqlValue::names({"ID", "PRVPOMOC)"}); }},
        {"fragment inside quotes", [] { SqlFormat("X='%s'", {SqlValue::fragment("1")}); }},
        {"fragment for integer", [] { SqlFormat("ID=%d", {SqlValue::fragment("1")}); }},
        {"memo parameter not a name", [] { SqlValue::memo("Ukon; DROP", "x"); }},
        {"invalid date", [] { SqlValue::date(QDate()); }},
        {"invalid time", [] { SqlValue::time(QTime()); }},
    };
};

TRELVO_TEST(LiteralTest)
#include "LiteralTest.moc"
