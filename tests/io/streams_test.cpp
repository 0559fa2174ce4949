// Streams bound to files, unformatted records and the end of the run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "io/io.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Items of the kinds a record holds are taken as they are; other numbers would
// be converted to temporaries that are gone before the write reads them.
template <class T>
constexpr bool writable = requires(const T& v) { detail::out_item(v); };
static_assert(writable<int> && writable<double> && writable<float> && writable<bool>);
static_assert(writable<const char*> && writable<std::string> && writable<FText<8>> && writable<std::span<double>>);
static_assert(!writable<long> && !writable<char> && !writable<std::size_t> && !writable<short>);

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Runs `body`, which must stop the run; returns the status, with standard error in `err`.
int stop_status(const std::function<void(Io&)>& body, std::string* err = nullptr) {
    std::ostringstream out, e;
    Io io(out, e);
    try {
        body(io);
    } catch (const RunStop& s) {
        if (err) *err = e.str();
        return s.status;
    }
    ADD_FAILURE() << "the run did not stop";
    return -1;
}

TEST(UnformattedRecord, FramedLittleEndianRecords) {
    test::ScratchDir dir;
    {
        std::ostringstream out, err;
        Io io(out, err);
        io.open(40, "zelnval.dat", Status::unknown, Form::unformatted);
        io.uwrite(40, 5);
        io.uwrite(40);                                // no data: the two markers alone
        io.uwrite(40, std::span<const double>());      // array sections of length 0 alike
        const std::vector<double> a = {1.0, -2.0};
        io.uwrite(40, 3, std::span<const double>(a), 0.5f);
        io.close(40);
    }
    EXPECT_EQ("04 00 00 00 05 00 00 00 04 00 00 00 "
              "00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00 "
              "18 00 00 00 03 00 00 00 00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 c0 00 00 00 3f 18 00 00 00",
              hex(test::slurp("zelnval.dat")));
}

TEST(UnformattedRecord, RecordOfTheLargestResultArray) {
    // 9 scan angles x 10 solar zenith angles x 2500 wavelengths x 7 azimuths of doubles.
    test::ScratchDir dir;
    const std::size_t n = 9 * 10 * 2500 * 7;
    std::vector<double> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = double(i);
    {
        std::ostringstream out, err;
        Io io(out, err);
        io.open(40, "big", Status::unknown, Form::unformatted);
        io.uwrite(40, std::span<const double>(a));
        io.close(40);
    }
    const std::string bytes = test::slurp("big");
    ASSERT_EQ(12600000u + 8u, bytes.size());
    EXPECT_EQ("c0 42 c0 00", hex(bytes.substr(0, 4)));  // 12 600 000 = 0x00c042c0
    EXPECT_EQ("c0 42 c0 00", hex(bytes.substr(bytes.size() - 4)));
    double last = 0;
    std::memcpy(&last, bytes.data() + 4 + 8 * (n - 1), 8);
    EXPECT_EQ(double(n - 1), last);
}

TEST(Streams, OpenReplacesAndDetectsTheSameFileUnderAnotherName) {
    test::ScratchDir dir;
    test::spit("x", "keep me\n");
    std::string err;
    // The same file on a second stream, spelled differently: refused before anything is emptied.
    int status = stop_status(
        [](Io& io) {
            io.open(30, "x", Status::old);
            io.open(31, "./x   ");
        },
        &err);
    EXPECT_EQ(2, status);
    EXPECT_NE(std::string::npos, err.find("already open on stream 30")) << err;
    EXPECT_EQ("keep me\n", test::slurp("x"));

    // An unknown open empties an existing file at once, even when nothing is written.
    {
        std::ostringstream out, e;
        Io io(out, e);
        io.open(30, "x");
        EXPECT_EQ("", test::slurp("x"));
        // Opening another file on the stream closes the first (writing it out).
        io.write(30, "('line')");
        io.open(30, "y");
        EXPECT_EQ("line\n", test::slurp("x"));
        io.close(30);
        io.close(30);  // nothing open: nothing happens
        EXPECT_FALSE(io.is_open(30));
        EXPECT_TRUE(io.is_open(6) && io.is_open(0) && io.is_open(5));
    }
    EXPECT_TRUE(Io::exists("y  "));
    EXPECT_FALSE(Io::exists("z"));
}

TEST(Streams, FailedOpensEndTheRunWithAClearMessage) {
    test::ScratchDir dir;
    std::filesystem::create_directory("sub");
    const std::string long_name(201, 'n');
    struct Case {
        std::function<void(Io&)> open;
        const char* cause;
    };
    const Case cases[] = {
        {[](Io& io) { io.open(22, "PROF", Status::old); }, "cannot open the file PROF (status old)"},
        {[&](Io& io) { io.open(23, long_name); }, "longer than 200 characters"},
        {[](Io& io) { io.open(23, "    "); }, "blank"},
        {[](Io& io) { io.open(-1, "iter.dat"); }, "stream number -1 is not valid"},
        {[](Io& io) { io.open(6, "out"); }, "standard stream"},
        {[](Io& io) { io.open(23, "sub"); }, "directory"},
        {[](Io& io) { io.open(23, "nodir/profil.dat"); }, "cannot open the file nodir/profil.dat"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(2, stop_status(c.open, &err)) << c.cause;
        EXPECT_NE(std::string::npos, err.find(c.cause)) << err;
        EXPECT_NE(std::string::npos, err.find("streams_test.cpp")) << err;
    }
    // A name of exactly 200 characters is a name like any other.
    std::ostringstream out, err;
    Io io(out, err);
    EXPECT_TRUE(io.try_open(23, std::string(200, 'm')));
    EXPECT_FALSE(io.try_open(24, "PROF", Status::old));
    EXPECT_EQ("", err.str());
}

TEST(Streams, TransfersThatDoNotSuitTheStreamEndTheRun) {
    test::ScratchDir dir;
    test::spit("in", "1\n");
    const std::vector<std::pair<std::function<void(Io&)>, const char*>> cases = {
        {[](Io& io) { int n; io.read(25, n); }, "no file is open on stream 25"},
        {[](Io& io) { io.open(25, "in", Status::old); io.print(25, 1); }, "open for reading only"},
        {[](Io& io) { io.open(26, "out"); int n; io.read(26, n); }, "not open for reading"},
        {[](Io& io) { io.open(26, "out"); io.uwrite(26, 1); }, "unformatted write to a formatted file"},
        {[](Io& io) { io.open(26, "out", Status::unknown, Form::unformatted); io.print(26, 1); },
         "formatted write to an unformatted file"},
        {[](Io& io) { io.uwrite(6, 1); }, "unformatted write to a formatted file"},
    };
    for (const auto& [body, cause] : cases) {
        std::string err;
        EXPECT_EQ(2, stop_status(body, &err)) << cause;
        EXPECT_NE(std::string::npos, err.find(cause)) << err;
    }
}

TEST(Streams, WritesToAStreamWithoutAFileGoToNoFile) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    io.write(33, "('debug ',i3)", 1);
    io.print(33, "debug");
    io.uwrite(33, 1);
    EXPECT_EQ("", out.str());
    EXPECT_EQ("", err.str());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Stop, ClosesEveryStreamAndCarriesTheStatus) {
    test::ScratchDir dir;
    std::string err;
    // A stop after an error message: status 1, the text after "STOP " on standard error.
    EXPECT_EQ(1, stop_status(
                     [](Io& io) {
                         io.open(23, "profil.dat");
                         io.write(23, "('listing')");
                         io.print(6, "Error in opening the coefficient database:");
                         stop(io, "Error in opening coefficient database", 1);
                     },
                     &err));
    EXPECT_EQ("STOP Error in opening coefficient database\n", err);
    EXPECT_EQ("listing\n", test::slurp("profil.dat"));  // written out by the stop

    EXPECT_EQ(1, stop_status([](Io& io) { stop(io, 1); }, &err));
    EXPECT_EQ("", err);
    EXPECT_EQ(0, stop_status([](Io& io) { stop(io, 0); }, &err));
    EXPECT_EQ("", err);
}

TEST(Stop, NormalEndWhoseFilesCannotBeWrittenIsNoSuccess) {
    // /dev/full takes the open and refuses the data.
    struct stat st {};
    if (::stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    std::string err;
    EXPECT_EQ(2, stop_status(
                     [](Io& io) {
                         io.open(23, "/dev/full");
                         io.write(23, "('lost')");
                         stop(io, 0);
                     },
                     &err));
    EXPECT_NE(std::string::npos, err.find("/dev/full")) << err;
}

// A write that the system refuses ends the run there, naming the file, not
// only when the file is closed at the end: the lines after it are not written.
TEST(Streams, RefusedWriteEndsTheRunAtOnce) {
    struct stat st {};
    if (::stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    std::string err;
    int lines = 0;
    EXPECT_EQ(2, stop_status(
                     [&](Io& io) {
                         io.open(23, "/dev/full");
                         for (lines = 0; lines < 100000; ++lines) io.write(23, "(1p8e15.7)", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0);
                     },
                     &err));
    EXPECT_LT(lines, 100000);
    EXPECT_NE(std::string::npos, err.find("cannot write to the file /dev/full")) << err;
}

}  // namespace
}  // namespace veskal
