#include "driver/get_coef.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "snacoe.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Four rows; each number tells its row (wavelength 3000 + 10 (row - 1)).
const char* const four_rows =
    "lambda  c0  c1  c2  tau_R  rho\n"
    "3000.0 1.1 1.2 1.3 1.5 0.16\n"
    "3010.0 2.1 2.2 2.3 2.5 0.26\n"
    "3020.0 3.1 3.2 3.3 3.5 0.36\n"
    "3030.0 4.1 4.2 4.3 4.5 0.46\n";

struct Load {
    std::unique_ptr<Snacoe> t = std::make_unique<Snacoe>();
    Coefdb db;
    int nwave = -7;  // shows whether the reader touched it
    int result = -1;
    int status = -1;  // exit status of a stop, -1 when get_coef returned
    std::string out, err;
};

// Loads from the file "coe.dat" of the working directory.
void load(Io& io, Load& l, double wmin, double wmax, int maxwave = MAX_WAVE) {
    Cfilenames fn;
    try {
        l.result = get_coef(io, fn, l.db, wmin, wmax, l.t->wlcoe, l.t->o3coe, l.t->raycoe, l.t->depcoe, l.nwave, maxwave);
    } catch (const RunStop& s) {
        l.status = s.status;
    }
}

Load load_file(const std::string& text, double wmin, double wmax, int maxwave = MAX_WAVE) {
    test::ScratchDir dir;
    test::spit("coe.dat", text);
    Load l;
    std::ostringstream out, err;
    {
        Io io(out, err);
        load(io, l, wmin, wmax, maxwave);
    }
    l.out = out.str();
    l.err = err.str();
    return l;
}

std::vector<double> wavelengths(const Load& l) {
    std::vector<double> w;
    for (int i = 1; i <= l.nwave && i <= MAX_WAVE; ++i) w.push_back(l.t->wlcoe(i));
    return w;
}

// The range keeps every row from the first at or above wmin to the last at
// or below wmax, and always that first row, even when it lies beyond wmax.
TEST(GetCoef, RangeKeepsTheRowsWithinAndTheFirstAtOrAboveStart) {
    struct Case {
        double wmin, wmax;
        int result;
        std::vector<double> rows;
    };
    const Case cases[] = {
        {3005.0, 3008.0, 1, {3010.0}},                  // between two rows: the upper one
        {3010.0, 3020.0, 1, {3010.0, 3020.0}},          // equal ends are kept
        {2900.0, 3015.0, 1, {3000.0, 3010.0}},
        {2900.0, 2950.0, 1, {3000.0}},                  // the whole range below the table
        {3030.0, 3030.0, 1, {3030.0}},
        {3020.0, 3000.0, 1, {3020.0}},                  // stop below START
        {0.0, 1e9, 1, {3000.0, 3010.0, 3020.0, 3030.0}},
        {3030.5, 3100.0, 0, {}},                        // above the table: nothing
    };
    for (const Case& c : cases) {
        const Load l = load_file(four_rows, c.wmin, c.wmax);
        EXPECT_EQ(-1, l.status);
        EXPECT_EQ(c.result, l.result) << c.wmin << " " << c.wmax;
        if (c.result == 1) {
            EXPECT_EQ(c.rows, wavelengths(l)) << c.wmin << " " << c.wmax;
            EXPECT_TRUE(l.db.loaded);
        } else {
            EXPECT_EQ(-7, l.nwave);  // left as it was
            EXPECT_FALSE(l.db.loaded);
        }
        EXPECT_EQ("", l.out);
    }
}

TEST(GetCoef, StoresTheSixNumbersOfARowInOrder) {
    const Load l = load_file(four_rows, 3010.0, 3020.0);
    ASSERT_EQ(1, l.result);
    ASSERT_EQ(2, l.nwave);
    const Snacoe& t = *l.t;
    EXPECT_EQ(3020.0, t.wlcoe(2));
    EXPECT_EQ(3.1, t.o3coe(1, 2));
    EXPECT_EQ(3.2, t.o3coe(2, 2));
    EXPECT_EQ(3.3, t.o3coe(3, 2));
    EXPECT_EQ(3.5, t.raycoe(2));
    EXPECT_EQ(0.36, t.depcoe(2));
    EXPECT_EQ(2.1, t.o3coe(1, 1));
    EXPECT_EQ(0.0, t.wlcoe(3));  // rows beyond nwave untouched
}

// Records split over lines, or carrying more columns, load the same rows; a
// table out of order ends at its first row beyond the range.
TEST(GetCoef, RecordLayoutsAndOrder) {
    const Load split = load_file(
        "heading\n3000.0 1.1 1.2\n 1.3 1.5 0.16\n3010.0\n2.1 2.2 2.3 2.5 0.26\n3020.0 3.1 3.2 3.3 3.5 0.36\n", 2990.0, 3015.0);
    ASSERT_EQ(1, split.result);
    EXPECT_EQ((std::vector<double>{3000.0, 3010.0}), wavelengths(split));
    EXPECT_EQ(0.16, split.t->depcoe(1));
    EXPECT_EQ(2.1, split.t->o3coe(1, 2));

    const Load extra = load_file("heading\n3000.0 1.1 1.2 1.3 1.5 0.16 99 98\n3010.0 2.1 2.2 2.3 2.5 0.26 97\n", 2990.0,
                                 3015.0);
    ASSERT_EQ(1, extra.result);
    EXPECT_EQ((std::vector<double>{3000.0, 3010.0}), wavelengths(extra));
    EXPECT_EQ(2.1, extra.t->o3coe(1, 2));

    const Load unordered = load_file(
        "heading\n3000.0 1 1 1 1 0\n3010.0 1 1 1 1 0\n3050.0 1 1 1 1 0\n3020.0 1 1 1 1 0\n", 2990.0, 3030.0);
    ASSERT_EQ(1, unordered.result);
    EXPECT_EQ((std::vector<double>{3000.0, 3010.0}), wavelengths(unordered));
}

// A table is loaded once: a second call reads nothing and changes nothing.
TEST(GetCoef, LoadsOnlyOnce) {
    test::ScratchDir dir;
    test::spit("coe.dat", four_rows);
    std::ostringstream out, err;
    Io io(out, err);
    Load l;
    load(io, l, 3000.0, 3010.0);
    ASSERT_EQ(1, l.result);
    ASSERT_TRUE(io.is_open(l.db.lun));  // the database stays open
    load(io, l, 3020.0, 3030.0);
    EXPECT_EQ(0, l.result);
    EXPECT_EQ(2, l.nwave);
    EXPECT_EQ(3000.0, l.t->wlcoe(1));
}

std::string table_of(int rows) {
    std::string s = "heading\n";
    for (int i = 0; i < rows; ++i) s += std::to_string(2000 + i) + " 1 0 0 1 0.03\n";
    return s;
}

// More rows in the range than the table holds: a message, the rows counted,
// the first maxwave stored, nothing loaded.
TEST(GetCoef, MoreRowsThanTheCapacityAreRefused) {
    const Load full = load_file(table_of(2500), 0.0, 1e9);
    EXPECT_EQ(1, full.result);
    EXPECT_EQ(2500, full.nwave);
    EXPECT_EQ("", full.out);

    const Load over = load_file(table_of(2501), 0.0, 1e9);
    EXPECT_EQ(0, over.result);
    EXPECT_EQ(2501, over.nwave);
    EXPECT_FALSE(over.db.loaded);
    EXPECT_EQ(4499.0, over.t->wlcoe(2500));
    EXPECT_EQ(
        "get_coef. The number of wavelengths desired ( 2501) is larger than MAX_WAVE ( 2500).\n"
        " Either decrease the wavelength range or increase the value of MAX_WAVE in\n"
        " parameter and recompile.\n",
        over.out);

    const Load small = load_file(four_rows, 0.0, 1e9, 3);
    EXPECT_EQ(0, small.result);
    EXPECT_EQ(4, small.nwave);
    EXPECT_EQ(3020.0, small.t->wlcoe(3));
    EXPECT_EQ(0.0, small.t->wlcoe(4));
}

TEST(GetCoef, MissingDatabaseStopsTheRun) {
    test::ScratchDir dir;
    Load l;
    std::ostringstream out, err;
    {
        Io io(out, err);
        load(io, l, 3000.0, 3010.0);
    }
    EXPECT_EQ(1, l.status);
    EXPECT_EQ(" Error in opening the coefficient database:coe.dat" + std::string(193, ' ') + "\n", out.str());
    EXPECT_EQ("STOP Error in opening coefficient database\n", err.str());
}

TEST(GetCoef, NoFreeStreamStopsTheRun) {
    test::ScratchDir dir;
    test::spit("coe.dat", four_rows);
    Load l;
    std::ostringstream out, err;
    {
        Io io(out, err);
        for (int unit = 10; unit <= 100; ++unit) io.open(unit, "f" + std::to_string(unit));
        load(io, l, 3000.0, 3010.0);
    }
    EXPECT_EQ(1, l.status);
    EXPECT_EQ("No Logical Units available to be open in get_coef\n", out.str());
    EXPECT_EQ(" All the Logical Unit Numbers between  10  and  100  are all in use.\nSTOP No LUN avaiable\n", err.str());
}

// What the database reader does not handle itself ends the run as a read
// failure, a record cut short by the end of the file included (it is not a
// row silently dropped); blank lines after the last record are no record.
TEST(GetCoef, UnreadableDatabaseEndsTheRun) {
    for (const char* text : {"", "heading\n3000.0 1.1 x 1.3 1.5 0.16\n", "heading\n3000.0 1 0 0 1.2 0.03\n3010.0 1 0 0 1.2\n",
                             "heading\n2000.0 1 0 0 1.2\n"}) {
        const Load l = load_file(text, 2990.0, 3100.0);
        EXPECT_EQ(2, l.status) << text;
        EXPECT_NE(std::string::npos, l.err.find("file coe.dat")) << l.err;
    }
    const Load cut = load_file("heading\n3000.0 1 0 0 1.2 0.03\n3010.0 1 0 0 1.2\n", 2990.0, 3100.0);
    EXPECT_NE(std::string::npos, cut.err.find("line 3")) << cut.err;
    EXPECT_NE(std::string::npos, cut.err.find("cut short")) << cut.err;
    const Load blank_tail = load_file("heading\n3000.0 1 0 0 1.2 0.03\n\n  \n", 2990.0, 3100.0);
    EXPECT_EQ(1, blank_tail.result);
    EXPECT_EQ(1, blank_tail.nwave);
}

// A row that cannot describe air is refused when it is loaded, naming its
// line and value: the Rayleigh depth must be positive and the depolarisation
// factor lie in [0, 1), where the depolarisation constants are finite. Rows
// outside the range are not loaded and not judged.
TEST(GetCoef, RowsThatCannotDescribeAirAreRefused) {
    struct Case {
        const char* row;
        const char* message;  // nullptr: loaded
    };
    const Case cases[] = {
        {"3010.0 1 0 0 0 0.03", " holds a Rayleigh optical depth that is not positive: 0."},
        {"3010.0 1 0 0 -1.2 0.03", " holds a Rayleigh optical depth that is not positive: -1.2"},
        {"3010.0 1 0 0 1.2 1", " holds a depolarisation factor that does not lie from 0 up to 1 (1 excluded): 1."},
        {"3010.0 1 0 0 1.2 2", " holds a depolarisation factor that does not lie from 0 up to 1 (1 excluded): 2."},
        {"3010.0 1 0 0 1.2 -0.01",
         " holds a depolarisation factor that does not lie from 0 up to 1 (1 excluded): -0.01"},
        {"3010.0 1 0 0 1.2 0", nullptr},
        {"3010.0 1 0 0 1.2 0.999", nullptr},
        {"3010.0 1 0 0 1e-30 0.03", nullptr},
    };
    for (const Case& c : cases) {
        const Load l = load_file(std::string("heading\n3000.0 1 0 0 1.2 0.03\n") + c.row + "\n", 2990.0, 3100.0);
        if (!c.message) {
            EXPECT_EQ(1, l.result) << c.row;
            continue;
        }
        EXPECT_EQ(1, l.status) << c.row;
        EXPECT_EQ(std::string(" get_coef. Line 3 of the coefficient database coe.dat") + c.message + "\n", l.out)
            << c.row;
    }
    // Beyond the range the row is not loaded
    const Load outside = load_file("heading\n3000.0 1 0 0 1.2 0.03\n3200.0 1 0 0 0 2\n", 2990.0, 3100.0);
    EXPECT_EQ(1, outside.result);
}

// A record cut short in the middle of the database takes its missing numbers
// from the next line: the message names the line of the short record and says
// that it is cut short, not the line of the value taken from the next record.
// A record split over lines on purpose loads as one record.
TEST(GetCoef, RecordCutShortInTheMiddleIsNamedByItsOwnLine) {
    const std::string head = "heading\n3000.0 1 0 0 1.2 0.03\n";
    const Load cut = load_file(head + "3010.0 1 0 0 1.2\n3020.0 1 0 0 1.2 0.03\n", 2990.0, 3100.0);
    EXPECT_EQ(1, cut.status);
    EXPECT_EQ(" get_coef. The record on line 3 of the coefficient database coe.dat is cut short: it holds fewer than "
              "six numbers, and the read took the rest from line 4 and found a depolarisation factor that does not "
              "lie from 0 up to 1 (1 excluded): 3020.\n",
              cut.out);
    const Load after_blank = load_file(head + "\n3010.0 1 0 0\n\n3020.0 1 0 0 1.2 0.03\n", 2990.0, 3100.0);
    EXPECT_NE(std::string::npos, after_blank.out.find("The record on line 4 ")) << after_blank.out;
    EXPECT_NE(std::string::npos, after_blank.out.find("from line 6 and found")) << after_blank.out;

    const Load split = load_file(head + "3010.0 1 0 0\n   1.3 0.04\n", 2990.0, 3100.0);
    ASSERT_EQ(1, split.result) << split.out;
    EXPECT_EQ(2, split.nwave);
}

}  // namespace
}  // namespace veskal
