// Memory exhaustion while the quiz runs: a place file whose one item is longer
// than the memory there is ends in the error trap, as any run-time failure
// does. A binary of its own, because it replaces the global operator new.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "support/test_support.h"

namespace {

// While set, any allocation larger than this many bytes fails, as it would on
// a machine whose memory is used up.
std::atomic<std::size_t> allocation_limit{0};

void* allocate(std::size_t size) noexcept
{
    const std::size_t limit = allocation_limit.load();
    if (limit != 0 && size > limit) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size)
{
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

// Every plain form, so that what one allocates another frees: ASan checks
// that new and delete match.
void* operator new(std::size_t size)
{
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size)
{
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace zarv::test {
namespace {

const std::string trap_text = "Er is een fout opgetreden\n"
                              "\n"
                              "Als hieronder een bestand naam komt te staan dan is er een bestand kwijt\n"
                              "zarvlan4.dat\n";

// Africa's quiz, whose place file is the one endless item.
const std::string quiz_keys = "Space 3 1";

std::string data_file(const std::string& name)
{
    return read_text_file(ZARV_SOURCE_DIR "/data/" + name);
}

// GCC says so with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool built_with_asan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool built_with_asan = true;
#else
constexpr bool built_with_asan = false;
#endif
#else
constexpr bool built_with_asan = false;
#endif

// The binary run headless in `dir` with KEYS, its address space limited to
// `limit_kib` by the shell, its output in `dir`/out and `dir`/err; its status.
int run_with_memory_limit(const std::string& dir, int limit_kib, const std::string& keys)
{
    const std::string command = "cd '" + dir + "' && bash -c 'ulimit -v " + std::to_string(limit_kib) +
                                "; exec \"$0\" \"$@\"' '" + ZARV_BINARY + "' --headless --keys '" + keys +
                                "' >out 2>err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutOfMemory, AnEndlessItemReadFromMemoryEndsInTheTrapWithStatus1)
{
    ProgramRun run;
    HeadlessOptions options;
    options.clock = parse_clock("00:00:01.50");
    std::string error;
    ASSERT_TRUE(parse_key_script(quiz_keys, options.script, error)) << error;
    run.host = std::make_unique<HeadlessHost>(std::move(options));
    run.machine->host = run.host.get();
    // The count item never ends: it grows past any allocation the limit allows.
    run.machine->files.memory_folder =
        MemoryFolder{{"ZARVTEK5.PCX", data_file("zarvtek5.pcx")}, {"ZARVLAN4.DAT", std::string(4 << 20, 'x')}};
    allocation_limit = 1 << 20;
    run.result = run_program(*run.machine, *run.state);
    allocation_limit = 0;

    EXPECT_EQ(run.result.exit_status, 1);
    EXPECT_FALSE(run.result.untrapped);
    std::string screen;
    for (int row = 1; row <= 4; ++row) {
        const std::string cells = screen_row(run.machine->console, row);
        screen += cells.substr(0, cells.find_last_not_of(' ') + 1) + "\n";
    }
    EXPECT_EQ(screen, trap_text);
}

// The real binary with its address space limited by the shell. ASan's
// operator new does not throw when memory runs out: it reports and aborts,
// allocator_may_return_null=1 (with malloc_limit_mb or max_allocation_size_mb)
// included, and its shadow memory cannot be mapped under `ulimit -v` at all.
// So this runs in the build without ASan; the in-process case above covers the
// sanitizer build through its own operator new.
TEST(OutOfMemory, TheBinaryUnderAnAddressSpaceLimitEndsInTheTrapWithStatus1)
{
    if (built_with_asan) {
        GTEST_SKIP() << "ASan aborts on exhausted memory; the build without it runs this";
    }
    const std::string dir = temp_directory();
    write_file(dir + "/zarvtek5.pcx", data_file("zarvtek5.pcx"));
    auto run_limited = [&](const std::string& keys) { return run_with_memory_limit(dir, 60000, keys); };
    // The limit leaves the program room for an ordinary quiz.
    write_file(dir + "/zarvlan4.dat", read_text_file(ZARV_TEST_FILES "/places/six.dat"));
    ASSERT_EQ(run_limited(quiz_keys + " Esc Esc E"), 0) << read_text_file(dir + "/err");

    // An item of 64 MiB cannot be held in an address space of less than 60 MB.
    {
        std::ofstream endless(dir + "/zarvlan4.dat", std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) {
            endless << block;
        }
    }
    EXPECT_EQ(run_limited(quiz_keys), 1);
    EXPECT_EQ(read_text_file(dir + "/out").substr(0, trap_text.size()), trap_text);
    EXPECT_EQ(read_text_file(dir + "/err"), "");
    std::filesystem::remove_all(dir);
}

// The real binary with too little memory for its own data, in the build
// without ASan as above. The limit at which that happens depends on the
// libraries the system loads, so it is searched for: the lowest limit at
// which the program gets past the loader, then upwards until a run ends
// normally. Somewhere between, the program's data do not fit: it says "Out of
// memory" as its start-up failure (never an internal error) with status 1.
TEST(OutOfMemory, TheBinaryWithoutRoomForItsDataSaysOutOfMemoryWithStatus1)
{
    if (built_with_asan) {
        GTEST_SKIP() << "ASan aborts on exhausted memory; the build without it runs this";
    }
    const std::string dir = temp_directory();
    struct Outcome {
        int status;
        std::string out, err;
    };
    auto run_limited = [&](int limit_kib) {
        const int status = run_with_memory_limit(dir, limit_kib, "Space E");
        return Outcome{status, read_text_file(dir + "/out"), read_text_file(dir + "/err")};
    };
    auto loaded = [](const Outcome& o) {
        return o.err.find("error while loading shared libraries") == std::string::npos;
    };
    int low = 1024; // the loader cannot map the libraries in 1 MB
    int high = 1 << 20;
    ASSERT_TRUE(loaded(run_limited(high)));
    while (high - low > 8) {
        const int middle = (low + high) / 2;
        (loaded(run_limited(middle)) ? high : low) = middle;
    }
    bool said_out_of_memory = false;
    int limit = high;
    for (; limit < high + 4096; limit += 8) {
        const Outcome o = run_limited(limit);
        EXPECT_EQ(o.err.find("internal error"), std::string::npos) << limit << " KiB: " << o.err;
        if (o.out == "\nOut of memory\n") {
            EXPECT_EQ(o.status, 1) << limit << " KiB";
            said_out_of_memory = true;
        }
        if (o.status == 0) {
            break;
        }
    }
    EXPECT_TRUE(said_out_of_memory) << "from " << high << " to " << limit << " KiB";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zarv::test
