/*
 * Pins down how package text becomes values, both through KNValueResolver and through the free
 * functions for substitution, expressions, brackets and command splitting. Tokens are resolved
 * against a small package filled in memory, and the results are compared with literal values. The
 * main log is the second output under test: a quiet case must leave it empty, and a refused or
 * missing reference must add exactly one warning. Table slots take their rows from the slot of the
 * same name ending in _data. Later tests bound the work: oversized expressions, references to
 * themselves and loop tags must stop in time, with a value and one warning.
 */
#include "../package/packageundertest.h"
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagedataset.h"
#include "kntilepackageloop.h"
#include "knvalueresolver.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QPixmap>
#include <QtTest>

// The environment is optional so that it can be made anew for each test; the tests count warnings
// in its log, so a log shared between tests would break the counts.
class TestValueResolver : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // A 50 x 50 grid, three defines, a bitmap of 8 x 6 and a dataset with a default page.
    static void fill(PackageUnderTest& package)
    {
        package.defines.insert(QStringLiteral("colors"), QStringList{"red", "green", "blue"});
        package.defines.insert(QStringLiteral("word"), QStringList{"ABC"});
        package.defines.insert(QStringLiteral("two"), QStringList{"2"});
        // The sides differ on purpose: with 8 x 6, a mix-up of width and height fails the bitmap
        // rows.
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setPixmap(new QPixmap(8, 6));
        package.setBitmap(QStringLiteral("grass"), bitmap);
        auto* dataset = new KNTilePackageDataset;
        // Page -1 is the default page. Page 2 has a price of its own, page 1 has none, so a lookup
        // on page 1 falls back to 10 while page 2 gives 20.
        dataset->setValue(-1, QStringLiteral("price"), QStringLiteral("10"));
        dataset->setValue(2, QStringLiteral("price"), QStringLiteral("20"));
        dataset->setValue(1, QStringLiteral("names"), QStringList{"oak", "elm"});
        package.datasets.insert(QStringLiteral("shop"), dataset);
    }

private Q_SLOTS:
    void init()
    {
        // The main log must be in use before a test resolves anything, or its warnings would not
        // be in the text that the test reads.
        env.emplace().useMainLog();
    }

    void cleanup()
    {
        env.reset();
    }

    // An empty warning column means that the log must stay empty; any other text must appear in
    // the one warning logged.
    void resolveValue_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("warning");
        // Braces do not always mean an expression: a token that begins with one of these two
        // reserved prefixes comes back whole.
        QTest::newRow("reserved guid") << "{VLM}rendered_board" << QStringList{"{VLM}rendered_board"} << "";
        QTest::newRow("built-in path") << "{INTERNAL}:/Korvane/die" << QStringList{"{INTERNAL}:/Korvane/die"} << "";
        QTest::newRow("literal") << "oak tree" << QStringList{"oak tree"} << "";
        // An empty token gives a list holding one empty string, not an empty list; the define rows
        // below tell the two apart.
        QTest::newRow("empty") << "" << QStringList{""} << "";
        QTest::newRow("precedence") << "{3 + 4 * 2}" << QStringList{"11"} << "";
        QTest::newRow("cut toward zero") << "{7 / 2}" << QStringList{"3"} << "";
        // -3.5 becomes -3; rounding down would give -4.
        QTest::newRow("negative cut toward zero") << "{-7 / 2}" << QStringList{"-3"} << "";
        QTest::newRow("inner braces removed") << "{ {2} + {3} }" << QStringList{"5"} << "";
        // A "%" begins a variable only when a ";" ends the name, so here it stays the remainder
        // operator.
        QTest::newRow("modulo without semicolon") << "{10 % 3}" << QStringList{"1"} << "";
        QTest::newRow("comparison is 1") << "{3 > 2}" << QStringList{"1"} << "";
        // The ";" closes the name and goes with it: "#cell_width; * 2" becomes "50 * 2".
        QTest::newRow("constant in expression") << "{#cell_width; * 2}" << QStringList{"100"} << "";
        QTest::newRow("variable in expression") << "{%board:cell.height; + 1}" << QStringList{"51"} << "";
        QTest::newRow("define in expression") << "{&two; * &two;}" << QStringList{"4"} << "";
        // Broken arithmetic gives 0 in silence, while the names in the next two rows are refused
        // with a warning.
        QTest::newRow("syntax error") << "{3 +}" << QStringList{"0"} << "";
        QTest::newRow("name refused") << "{hello}" << QStringList{"0"} << "[W0010] {hello} - Error in formulae.";
        QTest::newRow("letters refused") << "{XY}" << QStringList{"0"} << "[W0010] {XY} - Error in formulae.";
        QTest::newRow("define items") << "&colors" << QStringList{"red", "green", "blue"} << "";
        // Indexes count from 0. With several items the index picks an item; with a single item, as
        // in the next row, it picks a character of it, so "ABC" at 1 gives "B".
        QTest::newRow("define item") << "&colors[2]" << QStringList{"blue"} << "";
        QTest::newRow("define character") << "&word[1]" << QStringList{"B"} << "";
        // The index is worked out before it is used: 1 + 1 gives 2, the third character.
        QTest::newRow("define index expression") << "&word[{1 + 1}]" << QStringList{"C"} << "";
        // Past the end the list is empty and nothing is logged, unlike a define that does not
        // exist.
        QTest::newRow("define index past the end") << "&word[3]" << QStringList{} << "";
        QTest::newRow("missing define") << "&nothing" << QStringList{} << "[W0013] nothing - Define not found.";
        QTest::newRow("constant") << "#cell_width" << QStringList{"50"} << "";
        QTest::newRow("constant in capitals") << "#CELL_HEIGHT" << QStringList{"50"} << "";
        // An unknown constant still gives one item, an empty string, where a missing define gives
        // no item at all.
        QTest::newRow("unknown constant") << "#nothing" << QStringList{""} << "[W0012] #nothing - Invalid constant.";
        QTest::newRow("board cell") << "%board:cell.width" << QStringList{"50"} << "";
        QTest::newRow("empty fields dropped") << "%board::cell.width" << QStringList{"50"} << "";
        QTest::newRow("board without field") << "%board" << QStringList{""} << "";
        QTest::newRow("two fields") << "%board:bitmap:x" << QStringList{"0"} << "";
        // An unknown variable gives "0" without a warning, but a known one without a field gives
        // an empty string.
        QTest::newRow("unknown variable") << "%nothing" << QStringList{"0"} << "";
        // Without a field the reference gives the name in the brackets, here the first item of the
        // define, even though the package has no bitmap called "red".
        QTest::newRow("bitmap reference") << "%bitmap[&colors]" << QStringList{"red"} << "";
        QTest::newRow("bitmap width") << "%bitmap[grass]:width" << QStringList{"8"} << "";
        // Neither the variable's name nor its field depends on upper or lower case.
        QTest::newRow("bitmap height") << "%BITMAP[grass]:Height" << QStringList{"6"} << "";
        QTest::newRow("missing bitmap") << "%bitmap[none]:width" << QStringList{""} << "";
        QTest::newRow("picture size") << "%image_height:grass" << QStringList{"6"} << "";
        QTest::newRow("current tile outside a drawing") << "%tile[%current]:guid" << QStringList{""} << "";
        QTest::newRow("render outside the report tab") << "%render[general]:report.rendering" << QStringList{"0"}
                                                      << "";
    }

    // Each row gets a package of its own, so no row can see what another has changed or cached in
    // it.
    void resolveValue()
    {
        QFETCH(QString, token);
        QFETCH(QStringList, expected);
        QFETCH(QString, warning);
        PackageUnderTest package;
        fill(package);
        QCOMPARE(KNValueResolver(&package).resolveValue(token, QVariant()), expected);
        if (warning.isEmpty()) {
            QCOMPARE(env->mainLogText(), QString());
        } else {
            // Counting as well as searching catches a warning that is logged twice for one token.
            QCOMPARE(env->mainLogText().count(QStringLiteral("Warning")), 1);
            QVERIFY2(env->mainLogText().contains(warning), qPrintable(env->mainLogText()));
        }
    }

    // The typed calls reduce the resolved list to one value: a list gives its first item, and an
    // empty list gives an empty string.
    void typedResolutions()
    {
        PackageUnderTest package;
        fill(package);
        const KNValueResolver resolver(&package);
        QCOMPARE(resolver.resolveString(QStringLiteral("&colors"), QVariant()), QStringLiteral("red"));
        QCOMPARE(resolver.resolveString(QStringLiteral("&nothing"), QVariant()), QString());
        QCOMPARE(resolver.resolveInt(QString(), QVariant()), 0);
        // The whole text has to be a number; the leading 12 is not taken out of "12px".
        QCOMPARE(resolver.resolveInt(QStringLiteral("12px"), QVariant()), 0);
        QCOMPARE(resolver.resolveInt(QStringLiteral("{#cell_width; / 2}"), QVariant()), 25);
        // Four different numbers, so that swapped arguments cannot go unnoticed.
        QCOMPARE(resolver.resolveRect("1", "2", "3", "4", QVariant()), QRect(1, 2, 3, 4));
        QCOMPARE(resolver.resolveSize("#cell_width", "{2*3}", QVariant()), QSize(50, 6));
        // A negative coordinate comes through as an expression, and each coordinate is resolved by
        // itself.
        QCOMPARE(resolver.resolvePoint("{-1}", "&two", QVariant()), QPoint(-1, 2));
    }

    // Without a package only expressions are evaluated; references stay as written.
    void withoutPackage()
    {
        const KNValueResolver resolver(nullptr);
        QCOMPARE(resolver.resolveValue(QStringLiteral("#1 game"), QVariant()), QStringList{"#1 game"});
        QCOMPARE(resolver.resolveValue(QStringLiteral("%board"), QVariant()), QStringList{"%board"});
        QCOMPARE(resolver.resolveValue(QStringLiteral("{2*3}"), QVariant()), QStringList{"6"});
    }

    // The order matters to package text, because what one step inserts is there for the steps
    // after it to read.
    void substituteVariablesOrder()
    {
        PackageUnderTest package;
        fill(package);
        // "#" first, then "%", then "&"; a define inserts its first item; a "%" without ";" stays.
        QCOMPARE(substituteVariables(QStringLiteral("#cell_width; + &colors; + %board:cell.height; % 7"), &package,
                                     QVariant()),
                 QStringLiteral("50 + red + 50 % 7"));
        // The "%" without ";" that stayed above now works as an operator: 50 % 7 leaves 1.
        QCOMPARE(evaluateExpression(QStringLiteral("{#cell_width; % 7}"), &package, QVariant()), 1);
    }

    void bracketArgument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "tile[ab]" << "ab";
        // The text must end with the closing bracket; this row and the two after it give an empty
        // argument for that reason or for want of a bracket.
        QTest::newRow("not closed") << "tile[ab" << "";
        QTest::newRow("no bracket") << "tile" << "";
        QTest::newRow("text after") << "tile[a]x" << "";
        // The argument reaches to the last bracket, not to the first closing one, so an inner
        // reference stays complete and can be resolved in its turn.
        QTest::newRow("nested") << "a[b[c]]" << "b[c]";
        // Blanks after the opening bracket go, but one before the closing bracket stays: the
        // argument is not fully trimmed.
        QTest::newRow("blanks simplified") << "tile[  a ]" << "a ";
    }

    void bracketArgument()
    {
        QFETCH(QString, text);
        QFETCH(QString, argument);
        // The "::" is needed: inside the class the plain name means this slot and hides the free
        // function.
        QCOMPARE(::bracketArgument(text), argument);
    }

    // The separator chooses between two forms. With ":" the text is split at each colon outside
    // brackets; with an empty separator it is split once, into a command and its untouched rest.
    void splitCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("no colon") << "board" << ":" << QStringList{"board"};
        // In the form with a rest there are two parts even when no colon is found, so the second
        // can be read without a check.
        QTest::newRow("no colon, no separator") << "board" << "" << QStringList{"board", ""};
        // A colon with nothing after it does not split and stays in the text.
        QTest::newRow("final colon kept") << "board:" << ":" << QStringList{"board:"};
        QTest::newRow("empty parts dropped") << "a:b::c" << ":" << QStringList{"a", "b", "c"};
        QTest::newRow("no separator keeps the rest") << "a:b:c" << "" << QStringList{"a", "b:c"};
        // The colon counts only after the outer bracket is closed, so brackets within brackets
        // have to be counted, not just looked for.
        QTest::newRow("brackets hold colons") << "composition[pieces[2]]:rect.x" << ":"
                                              << QStringList{"composition[pieces[2]]", "rect.x"};
        QTest::newRow("colon inside brackets") << "tile[a:b]:name" << ":" << QStringList{"tile[a:b]", "name"};
    }

    void splitCommand()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, parts);
        QCOMPARE(::splitCommand(text, separator), parts);
    }

    // Walks one loop over two dataset pages, and shows which source wins for a name: the current
    // page, then the default page, then the package's own variables.
    void insideLoop()
    {
        PackageUnderTest package;
        fill(package);
        // Declared after the package, the loop is destroyed before it; the package's pointer to it
        // is therefore reset at the end of the test.
        KNTilePackageLoop loop(&package, 3);
        loop.setDataset(QStringLiteral("shop"));
        loop.addIterator(QStringLiteral("n"), 7, 1);
        package.setCurrentLoop(&loop);
        const KNValueResolver resolver(&package);

        // The number after the comma is the width, filled up with zeros: 7 becomes "007".
        QCOMPARE(resolver.resolveValue(QStringLiteral("tile_<n,3>"), QVariant()), QStringList{"tile_007"});
        // Loop tags are replaced before the expression is worked out, so "<n> * 2" is read as "7 *
        // 2".
        QCOMPARE(resolver.resolveValue(QStringLiteral("{<n> * 2}"), QVariant()), QStringList{"14"});
        // The reserved prefix also protects the tags behind it: "<n>" stays as written.
        QCOMPARE(resolver.resolveValue(QStringLiteral("{VLM}<n>"), QVariant()), QStringList{"{VLM}<n>"});
        // Page 1: the key exists there, or on the default page.
        QCOMPARE(resolver.resolveValue(QStringLiteral("%names"), QVariant()), (QStringList{"oak", "elm"}));
        QCOMPARE(resolver.resolveValue(QStringLiteral("%price"), QVariant()), QStringList{"10"});
        QCOMPARE(resolver.resolveValue(QStringLiteral("<%PRICE>$"), QVariant()), QStringList{"10$"});
        // From here on the loop is on page 2, whose own price hides the one on the default page.
        loop.next();
        QCOMPARE(resolver.resolveValue(QStringLiteral("%price"), QVariant()), QStringList{"20"});
        // The silence is checked before the fallback below, so that the single warning counted
        // there can only come from that lookup.
        QCOMPARE(env->mainLogText(), QString());

        // Not in the dataset: one warning, then the token is a package variable.
        QCOMPARE(resolver.resolveValue(QStringLiteral("%board:cell.width"), QVariant()), QStringList{"50"});
        // The count also shows that the fallback to the package variable adds no warning of its
        // own.
        QCOMPARE(env->mainLogText().count(QStringLiteral("Warning")), 1);
        QVERIFY(env->mainLogText().contains(QStringLiteral("Dataset (Set: shop; Key: board:cell.width; Page: 2)")));
        package.setCurrentLoop(nullptr);
    }

    // Package text is downloaded data: nothing in it may run script or keep the program busy.
    void hostileExpressionsRefused_data()
    {
        // The rows are of two kinds: script that is no arithmetic, and arithmetic that is too deep
        // or too long to be worth evaluating.
        QTest::addColumn<QString>("expression");
        QTest::newRow("script") << "{this.constructor.constructor('return 1')()}";
        QTest::newRow("endless loop") << "{while(true){}}";
        QTest::newRow("endless for") << "{for(;;);}";
        QTest::newRow("huge string") << "{'x'.repeat(1e9).length}";
        QTest::newRow("regular expression") << "{/(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!')}";
        QTest::newRow("huge nesting") << "{" + QString(100000, QLatin1Char('(')) + "1" + QString(100000, QLatin1Char(')'))
                + "}";
        // One level more than the 64 that boundedExpressionsEvaluated accepts, so the two tests
        // hold the limit from both sides.
        QTest::newRow("nesting past the cap") << "{" + QString(65, QLatin1Char('(')) + "1" + QString(65, QLatin1Char(')'))
                + "}";
        // Valid arithmetic of about 10000 characters, which would give 5001 if it were evaluated;
        // the length alone gets it refused.
        QTest::newRow("huge length") << "{" + QStringLiteral("1+").repeated(5000) + "1}";
    }

    // A refusal has three marks: the value 0, one W0010 in the log and a quick return. The time is
    // checked because a slow evaluation could also end in 0.
    void hostileExpressionsRefused()
    {
        QFETCH(QString, expression);
        PackageUnderTest package;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(evaluateExpression(expression, &package, QVariant()), 0);
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(env->mainLogText().count(QStringLiteral("[W0010]")), 1);
    }

    void boundedExpressionsEvaluated()
    {
        PackageUnderTest package;
        const QString nested = QString(64, QLatin1Char('(')) + "6" + QString(64, QLatin1Char(')'));
        QCOMPARE(evaluateExpression(nested + "*7", &package, QVariant()), 42);
        // The blanks keep the signs apart, since "--" would be another operator. An even number of
        // minus signs cancels out, so 2000 of them leave 5.
        QCOMPARE(evaluateExpression("{" + QStringLiteral("- ").repeated(2000) + "5}", &package, QVariant()), 5);
        QCOMPARE(env->mainLogText(), QString());
    }

    // Arithmetic is worked out without the script engine; the engine stays the judge of
    // every result.
    void arithmeticAsTheEngine_data()
    {
        // The values follow script numbers: fractions are carried through the whole expression,
        // and only the final result is cut and wrapped to 32 bits.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << "42" << 42;
        QTest::newRow("blanks and tabs") << " \t7 \t" << 7;
        QTest::newRow("precedence") << "2 + 3 * 4 - 6 / 3" << 12;
        QTest::newRow("left to right") << "20 - 5 - 3" << 12;
        QTest::newRow("parentheses") << "(2 + 3) * (4 - 6)" << -10;
        // 3.5 * 2 gives 7; cutting after the division would give 6.
        QTest::newRow("fraction carried on") << "7 / 2 * 2" << 7;
        QTest::newRow("fraction cut at the end") << "7 / 2" << 3;
        QTest::newRow("negative fraction cut toward zero") << "-7 / 2" << -3;
        QTest::newRow("remainder") << "17 % 5" << 2;
        QTest::newRow("remainder takes the dividend's sign") << "-17 % 5" << -2;
        QTest::newRow("remainder of a negative divisor") << "17 % -5" << 2;
        // 3.5 % 2 is 1.5, cut to 1: the operands of a remainder are not made whole first.
        QTest::newRow("remainder of a fraction") << "7 / 2 % 2" << 1;
        QTest::newRow("remainder by zero") << "5 % 0" << 0;
        // Infinity and not-a-number both become 0 when turned into an int, so no division needs a
        // check of its own for the result.
        QTest::newRow("division by zero") << "1 / 0" << 0;
        QTest::newRow("zero by zero") << "0 / 0" << 0;
        QTest::newRow("unary minus") << "-(3 - 5)" << 2;
        QTest::newRow("unary signs") << "- + - 4 * -2" << -8;
        QTest::newRow("unary binds tighter than times") << "-2 * -3" << 6;
        // The sum is 12884901895, which is three times 2^32 plus 7; the multiples of 2^32 fall
        // away.
        QTest::newRow("beyond 32 bits wraps") << "4294967296 * 3 + 7" << 7;
        // The expected value is written as a difference because 2147483648 does not fit an int,
        // and the minus would only be applied after it.
        QTest::newRow("past the largest int") << "2147483647 + 1" << -2147483647 - 1;
        QTest::newRow("below the smallest int") << "-2147483648 - 1" << 2147483647;
        QTest::newRow("large product") << "99999 * 99999 * 999" << -293729497;
        // The order shows here: the quotient is cut to a whole number first and then wrapped,
        // never held at the smallest int.
        QTest::newRow("large negative fraction") << "-99999 * 99999 * 999 / 7" << -1185172156;
        QTest::newRow("fifteen digits") << "123456789012345 % 1000000" << 12345;
        // Beyond 2^53 a double cannot hold each whole number. The first operand is rounded to the
        // second, so the result is 0 and not 1.
        QTest::newRow("sixteen digits") << "9007199254740993 - 9007199254740992" << 0;
        // Neither 11 as a decimal nor 9 as an octal number: the leading zero makes the whole
        // expression 0.
        QTest::newRow("leading zero") << "010 + 1" << 0;
        QTest::newRow("leading zero and a nine") << "019 + 1" << 0;
        QTest::newRow("zero") << "0 * 5" << 0;
        // Two slashes begin a script comment, so the 3 is never read and nothing is divided.
        QTest::newRow("line comment") << "5 // 3" << 5;
        QTest::newRow("block comment") << "5 /* 3 */ + 1" << 6;
        // In the place of an operand a slash opens a regular expression, which is not a number and
        // so gives 0.
        QTest::newRow("regular expression operand") << "/1/ * 2" << 0;
        QTest::newRow("exponent") << "2 ** 10" << 1024;
        QTest::newRow("increment") << "1 + ++2" << 0;
        QTest::newRow("double operator") << "5 %% 7 + 3" << 0;
        QTest::newRow("missing operand") << "3 +" << 0;
        QTest::newRow("missing parenthesis") << "(3 + 4" << 0;
        QTest::newRow("extra parenthesis") << "3 + 4)" << 0;
        QTest::newRow("empty parentheses") << "()" << 0;
        QTest::newRow("two numbers") << "3 4" << 0;
        QTest::newRow("number called") << "3(4)" << 0;
        QTest::newRow("comparison") << "3 > 2" << 1;
        // "&" binds tighter than "|": 6 & 3 is 2, and 2 | 8 is 10.
        QTest::newRow("bits") << "6 & 3 | 8" << 10;
        QTest::newRow("decimal point") << "1.5 * 3" << 4;
    }

    void arithmeticAsTheEngine()
    {
        QFETCH(QString, expression);
        QFETCH(int, expected);
        PackageUnderTest package;
        QJSEngine engine;
        // The script engine is asked first, so a wrong expectation in the table fails here before
        // the evaluator is blamed for it.
        QCOMPARE(engine.evaluate(expression).toInt(), expected);
        QCOMPARE(evaluateExpression(QLatin1Char('{') + expression + QLatin1Char('}'), &package, QVariant()), expected);
        QCOMPARE(env->mainLogText(), QString());
    }

    // A value that brings its own reference back stops with one warning.
    void selfReferencesStop_data()
    {
        QTest::addColumn<QString>("define");
        QTest::addColumn<QString>("token");
        QTest::newRow("define naming itself") << "&self;" << "{&self;}";
        // Each replacement turns one reference into two, so the text doubles with each pass; a
        // limit on passes alone would let it grow very large.
        QTest::newRow("define growing") << "&self; + &self;" << "{&self;}";
        // The circle runs through two kinds of reference: the variable's argument is the define
        // that holds the variable.
        QTest::newRow("variable naming itself") << "%bitmap[&self];" << "{%bitmap[&self];}";
        // No circle here, since the define is plain text; it is the depth of 40 indexes, each
        // needing the next one first, that has to be stopped.
        QTest::newRow("nested define indexes") << "abc" << QStringLiteral("&self[").repeated(40) + "0"
                + QString(40, QLatin1Char(']'));
    }

    void selfReferencesStop()
    {
        QFETCH(QString, define);
        QFETCH(QString, token);
        PackageUnderTest package;
        package.defines.insert(QStringLiteral("self"), QStringList{define});
        QElapsedTimer timer;
        timer.start();
        // The result is left unchecked on purpose; what counts is that the call returns in time
        // and warns once.
        KNValueResolver(&package).resolveValue(token, QVariant());
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(env->mainLogText().count(QStringLiteral("[W0010]")), 1);
    }

    void loopTagsThatNeverEnd()
    {
        PackageUnderTest package;
        auto* dataset = new KNTilePackageDataset;
        // The value is the very tag that asks for it, so replacing it changes nothing and would go
        // on for ever.
        dataset->setValue(1, QStringLiteral("again"), QStringLiteral("<%again>"));
        package.datasets.insert(QStringLiteral("set"), dataset);
        KNTilePackageLoop loop(&package, 1);
        loop.setDataset(QStringLiteral("set"));
        QCOMPARE(loop.substitute(QStringLiteral("<%again>")), QStringLiteral("<%again>"));
        QCOMPARE(env->mainLogText().count(QStringLiteral("[W0010]")), 1);
    }
};

// The pixmap in fill needs a GUI application, which this macro creates before the slots run.
QTEST_MAIN(TestValueResolver)
#include "tst_valueresolver.moc"
