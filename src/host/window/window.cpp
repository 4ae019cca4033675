/*
 * Shows what the back end drew in a software-rendered SDL window and passes mouse and key events
 * to the engine's input queue. runWindow owns the loop: take the events, run one step, copy the
 * screen into the window, sleep until the next frame is due. Window holds the SDL objects and the
 * frame size, which open fixes and show relies on, so open must succeed before poll or show is
 * called. The loop ends when the window is closed or when the engine has ended while frames are
 * still to be run.
 */
#include "host/window/window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/gles/gles_backend.h"
#include "engine/input/input_queue.h"

namespace zibhost {
namespace {

// Several keys may give one engine key. A key without a mapping gives None, which poll drops, so
// it does not reach the queue.
eng::Key keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return eng::Key::Back;
        case SDLK_BACKSPACE:
            return eng::Key::Backspace;
        case SDLK_TAB:
            return eng::Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::Key::Enter;
        case SDLK_MENU:
        case SDLK_F1:
            return eng::Key::Menu;
        case SDLK_SPACE:
            return eng::Key::Space;
        case SDLK_LEFT:
            return eng::Key::Left;
        case SDLK_RIGHT:
            return eng::Key::Right;
        case SDLK_UP:
            return eng::Key::Up;
        case SDLK_DOWN:
            return eng::Key::Down;
        default:
            return eng::Key::None;
    }
}

class Window {
public:
    // Frees in the reverse order of creation. The null checks matter because open can fail halfway
    // and leaves what it has made to this destructor.
    ~Window() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(int w, int h, std::string* error) {
        // The picture comes drawn: the window is shown by copying it, with no
        // GL context of the display's (which could not share the thread with
        // the back end's own).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL reads these hints while it creates the window's surface and renderer, so they are
        // set before either exists.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no display to open a window on (") + SDL_GetError() + ")";
            return false;
        }
        window_ = SDL_CreateWindow("zibfight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            *error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // The texture needs the renderer; a failure of either ends in the one message below.
        if (renderer_)
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!renderer_ || !texture_) {
            *error = std::string("the window cannot show pictures (") + SDL_GetError() + ")";
            return false;
        }
        // Mouse positions arrive in frame pixels whatever the window's size.
        SDL_RenderSetLogicalSize(renderer_, w, h);
        width_ = w;
        height_ = h;
        return true;
    }

    // Moves mouse and keys into the queue; false once the window is closed.
    bool poll(eng::InputQueue& input) {
        SDL_Event e;
        bool open = true;
        // Drains every waiting event, even after a quit, so input that arrived with the closing
        // still reaches the queue.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        down_ = true;
                        input.touch(eng::InputEvent::Kind::TouchBegan, 0,
                                    {float(e.button.x), float(e.button.y)}, true);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Motion is passed on only between a press and its release; plain hovering is
                    // no touch.
                    if (down_)
                        input.touch(eng::InputEvent::Kind::TouchMoved, 0,
                                    {float(e.motion.x), float(e.motion.y)}, true);
                    break;
                case SDL_MOUSEBUTTONUP:
                    // Without a touch that began here there is nothing to end, so the queue gets
                    // no end without its beginning.
                    if (e.button.button == SDL_BUTTON_LEFT && down_) {
                        down_ = false;
                        input.touch(eng::InputEvent::Kind::TouchEnded, 0,
                                    {float(e.button.x), float(e.button.y)}, true);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat is left out: a held key gives one press and, later, one release.
                    if (e.key.repeat) break;
                    eng::Key k = keyOf(e.key.keysym.sym);
                    if (k != eng::Key::None) input.key(k, e.type == SDL_KEYDOWN);
                    break;
                }
                default:
                    break;
            }
        }
        return open;
    }

    // A frame of another size, or one without pixels, is not uploaded, and the texture's earlier
    // content is shown again. The row length is four bytes per pixel, so a frame 800 wide has rows
    // of 3200 bytes.
    void show(const eng::Image& frame) {
        if (frame.width() == width_ && frame.height() == height_ && frame.hasPixels())
            SDL_UpdateTexture(texture_, nullptr, frame.rgba().data(), width_ * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    // True from a left press until its release.
    bool down_ = false;
};

}  // namespace

int runWindow(eng::Engine& engine, eng::GlesBackend& backend, const WindowRun& run) {
    const eng::Size frame = engine.view().frameSize();
    Window window;
    std::string error;
    if (!window.open(static_cast<int>(frame.width), static_cast<int>(frame.height), &error)) {
        std::fprintf(run.out, "zibfight: --window: %s\n", error.c_str());
        std::fflush(run.out);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    long done = 0;
    bool announced = false;
    while (window.poll(engine.inputQueue())) {
        // Read on each pass, so a changed interval takes effect with the next frame.
        const double dt = engine.animationInterval();
        if (run.frames < 0 || done < run.frames) {
            // Tested only while frames remain; after the last one, just closing the window ends
            // the loop.
            if (engine.hasEnded()) break;
            run.step();
            ++done;
            window.show(backend.readScreen());
        } else {
            if (!announced) {
                std::fprintf(run.out,
                             "zibfight: frame %ld shown; the window stays open until closed\n",
                             done);
                std::fflush(run.out);
                announced = true;
            }
            // Copied again on each pass so that the window is redrawn after being covered or
            // resized, though no step runs.
            window.show(backend.readScreen());
        }
        // Counted from the previous due time, not from now, so small oversleeps do not add up. At
        // 0.05 s per frame, waking 0.01 s late leaves 0.04 s for the next one.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        const auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // a slow frame: no burst to catch up
    }
    return 0;
}

}  // namespace zibhost
