// Test helpers.
#include "support/test_support.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "hosts/text/cp437_unicode.h"
#include "hosts/text/screen_text.h"
#include "platform/palette.h"

// Runs the program for the tests in two ways and gives them the files and pictures they compare.
// run_program_with runs it inside the test process on a headless host, while start_zarv spawns the
// built binary with its output sent to files, which wait_for reads once the process has ended;
// run_zarv does both in turn. Temporary folders are recorded as they are made and removed together
// at exit. The environment of the test program, declared here, is the base of the one a spawned
// program gets.
extern char** environ;

namespace zarv::test {

ProgramRun run_program_with(const std::string& keys, const std::string& clock, const std::string& directory,
                            long idle_polls, QuizObserver* observer, AskWay way)
{
    ProgramRun run;
    HeadlessOptions options;
    options.clock = parse_clock(clock);
    options.idle_polls = idle_polls;
    options.shot_dir = directory;
    std::string error;
    // A key script that does not parse stops the test here, before any of the program has run.
    if (!parse_key_script(keys, options.script, error)) {
        throw std::runtime_error(error);
    }
    // The options are moved into the host, so they must be complete by now.
    run.host = std::make_unique<HeadlessHost>(std::move(options));
    // The machine gets a plain pointer. The host itself is owned by run through a unique_ptr, so
    // its address stays the same when run is returned.
    run.machine->host = run.host.get();
    run.machine->quiz_observer = observer;
    run.machine->files.directory = directory;
    run.state->ask_way = way;
    run.result = run_program(*run.machine, *run.state);
    return run;
}

// A row past the last line, or below 1, gives an empty string.
std::string cells_row(const std::string& cells, int row)
{
    std::istringstream lines(cells);
    std::string line;
    for (int i = 1; std::getline(lines, line); ++i) {
        if (i == row) {
            return line;
        }
    }
    return {};
}

std::string screen_row(const Console& console, int row)
{
    return cells_row(cells_text(console), row);
}

std::set<uint8_t> colours_in(const IndexedImage& image, const Rect& r)
{
    std::set<uint8_t> colours;
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            colours.insert(image.pixels[static_cast<std::size_t>(y * image.width + x)]);
        }
    }
    return colours;
}

// A colour that does not occur in the rectangle has no entry, rather than a count of 0.
std::map<uint8_t, int> colour_counts(const GraphicsScreen& screen, int x0, int y0, int x1, int y1)
{
    std::map<uint8_t, int> counts;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            ++counts[pixel_at(screen, x, y)];
        }
    }
    return counts;
}

IndexedImage read_png(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this line, where setjmp then returns a value
    // other than 0. The file is closed by its unique_ptr.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot decode " + path);
    }
    png_init_io(png, file.get());
    // Packing spreads pixels of 1, 2 or 4 bits over a byte each, so that a row holds out.width
    // bytes, as the copy below needs.
    png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
    IndexedImage out{
        static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)), {}};
    // The rows belong to the png structures and go with them, so they are copied before the
    // structures are destroyed.
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < out.height; ++y) {
        out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

namespace {
// Every folder a test made, removed when the test program ends.
std::vector<std::string>& made_directories()
{
    static std::vector<std::string> directories;
    // Registered after the vector has been built: what is set up last is undone first at exit, so
    // the handler still finds the vector alive.
    static const bool registered = [] {
        std::atexit([] {
            for (const auto& dir : made_directories()) {
                // A folder that cannot be removed must not keep the others from being removed.
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        });
        return true;
    }();
    (void)registered;
    return directories;
}
} // namespace

// Appends byte by byte, so that the 0 in {0, 77} is kept; a plain string literal would end at it.
Text key_bytes(std::initializer_list<int> values)
{
    Text text;
    for (const int v : values) {
        text += static_cast<char>(v);
    }
    return text;
}

std::string temp_directory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zarv-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so afterwards pattern is the path of the
    // new folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    made_directories().push_back(pattern);
    return pattern;
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

FileSizeLimit::FileSizeLimit(rlim_t limit)
{
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Without this, the signal would end the test program at the first write past the limit,
    // before the write could report its failure.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was: an ordinary process that lowers it cannot raise it again,
    // and the destructor has to.
    const rlimit lower{limit, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back up before the signal gets its old handler, so no write in between can
    // meet both the low limit and that handler.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
}

StartedZarv start_zarv(const std::vector<std::string>& args, const std::string& directory,
                       const std::vector<std::string>& environment, const std::vector<std::string>& wrapper)
{
    StartedZarv started;
    // A folder for each start keeps the output of several running programs apart.
    started.out_path = temp_directory() + "/out";
    started.err_path = started.out_path + ".err";
    const std::string& out_path = started.out_path;
    const std::string& err_path = started.err_path;
    std::vector<std::string> argv_text = wrapper;
    argv_text.emplace_back(ZARV_BINARY);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    const std::string binary = argv_text.front();
    std::vector<char*> argv;
    // argv points into the strings of argv_text, which must stay unchanged until the spawn.
    for (auto& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // "NAME=value" sets a variable, a bare "NAME" removes it. The program's
    // messages are in English unless a test asks for another language.
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries = {"LC_ALL=C.UTF-8", "LANGUAGE"};
    for (const auto& entry : environment) {
        // A test's own entry replaces a default of the same name: with LC_ALL=nl_NL.UTF-8 in
        // environment, LC_ALL=C.UTF-8 is dropped.
        std::erase_if(entries, [&](const std::string& e) { return name_of(e) == name_of(entry); });
        entries.push_back(entry);
    }
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        bool overridden = false;
        for (const auto& entry : entries) {
            overridden = overridden || name_of(entry) == name_of(*e);
        }
        if (!overridden) {
            env_text.emplace_back(*e);
        }
    }
    for (const auto& entry : entries) {
        // A bare name ends here: it kept the inherited variable out above and adds nothing in its
        // place.
        if (entry.find('=') != std::string::npos) {
            env_text.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : env_text) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child carries out the actions in the order they were added, so the output files are
    // opened before the directory changes.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    // If the spawn fails, pid keeps its -1 and wait_for returns a result with exit status -1 and
    // no output.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        started.pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

ProcessResult wait_for(const StartedZarv& started)
{
    ProcessResult result;
    if (started.pid <= 0) {
        return result;
    }
    int status = 0;
    // A signal caught by the test program can interrupt the wait; the child is then still there to
    // be waited for.
    while (waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = read_text_file(started.out_path);
    result.err = read_text_file(started.err_path);
    return result;
}

ProcessResult run_zarv(const std::vector<std::string>& args, const std::string& directory,
                       const std::vector<std::string>& environment, const std::vector<std::string>& wrapper)
{
    return wait_for(start_zarv(args, directory, environment, wrapper));
}

uint8_t test_picture_colour(int x, int y)
{
    // For (10, 7) the terms are 1, 1 and 70 % 3 = 1, which gives colour 3.
    return static_cast<uint8_t>((x / 7 + y / 5 + (x * y) % 3) % 16);
}

void write_test_picture_with_netpbm(const std::string& path)
{
    const std::string dir = temp_directory();
    std::string palette = "P6\n16 1\n255\n";
    for (const auto& c : standard_palette) {
        // Added as separate characters, so that a colour component of 0 stays in the bytes.
        palette += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
    }
    write_file(dir + "/palette.ppm", palette);
    std::string image = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const auto& c = standard_palette[test_picture_colour(x, y)];
            image += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
        }
    }
    write_file(dir + "/picture.ppm", image);
    const std::string command =
        "ppmtopcx -palette='" + dir + "/palette.ppm' '" + dir + "/picture.ppm' > '" + path + "' 2>/dev/null";
    // The converter's own messages are thrown away, so its exit status is what tells of a failure.
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("ppmtopcx failed (Debian package netpbm)");
    }
}

} // namespace zarv::test
