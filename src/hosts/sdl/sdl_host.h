// The desktop host: an SDL2 window showing the machine's screen scaled with
// the right aspect, with keys from the keyboard.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/frame_pacer.h"
#include "hosts/common/key_script.h"
#include "hosts/common/screen_image.h"
#include "platform/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zarv {

struct SdlOptions {
    int scale = 0; // 0: the largest whole multiple that fits the desktop
    bool fullscreen = false;
    PaceSettings pace;
    std::string record_path;           // --record
    std::optional<ClockReading> clock; // --clock
};

class SdlHost : public Host {
public:
    static std::unique_ptr<SdlHost> open(const SdlOptions& options, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    ClockReading read_clock() override;
    void on_poll(Machine& machine) override;
    void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) override;

private:
    explicit SdlHost(const SdlOptions& options);
    void pump_events(Machine& machine);
    void handle_key(Machine& machine, const void* event);
    // Shows the screen; without `force`, only when it changed.
    void present(const Machine& machine, bool force);
    void take_screenshot(const Machine& machine);
    void record_poll(const Machine& machine);

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* graphics_texture_ = nullptr;
    SDL_Texture* text_texture_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<FramePacer> pacer_;
    uint32_t seen_switches_ = 0;
    IndexedImage shown_;
    std::vector<uint32_t> argb_;
    std::ofstream record_;
    ScriptRecorder recorder_;
};

} // namespace zarv
