// MIT-SHM images: a System V shared memory segment attached by this process and by the server.
#include "platform/x11/shared_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace pellam::platform::x11 {

namespace {

// Set by the error handler while the server is asked to attach the segment.
bool g_attachFailed = false;

int onAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

}  // namespace

struct SharedImage::Parts {
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
};

std::unique_ptr<SharedImage> SharedImage::create(Display* display, int width, int height)
{
    if (width <= 0 || height <= 0 || !XShmQueryExtension(display)) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->display = display;
    const int screen = DefaultScreen(display);
    parts->image = XShmCreateImage(display, DefaultVisual(display, screen),
                                   static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                   &parts->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The renderer's 0xRRGGBB words are only the image's pixels in a 32-bit layout.
    if (parts->image == nullptr || parts->image->bits_per_pixel != 32) {
        if (parts->image != nullptr) XDestroyImage(parts->image);
        return nullptr;
    }
    parts->segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(parts->image->bytes_per_line) * height,
                                  IPC_CREAT | 0600);
    if (parts->segment.shmid < 0) {
        XDestroyImage(parts->image);
        return nullptr;
    }
    parts->segment.shmaddr = parts->image->data = static_cast<char*>(shmat(parts->segment.shmid, nullptr, 0));
    parts->segment.readOnly = False;
    if (parts->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(parts->segment.shmid, IPC_RMID, nullptr);
        parts->image->data = nullptr;
        XDestroyImage(parts->image);
        return nullptr;
    }
    // A server on another machine cannot attach: it answers with an error, caught here.
    XSync(display, False);
    g_attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(onAttachError);
    parts->attached = XShmAttach(display, &parts->segment) && (XSync(display, False), !g_attachFailed);
    XSetErrorHandler(previous);
    // Marked for removal now: it goes when both sides have detached, whatever happens.
    shmctl(parts->segment.shmid, IPC_RMID, nullptr);
    if (!parts->attached) {
        shmdt(parts->segment.shmaddr);
        parts->image->data = nullptr;
        XDestroyImage(parts->image);
        return nullptr;
    }
    return std::unique_ptr<SharedImage>(new SharedImage(std::move(parts)));
}

SharedImage::SharedImage(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SharedImage::~SharedImage()
{
    XShmDetach(parts_->display, &parts_->segment);
    XSync(parts_->display, False);
    shmdt(parts_->segment.shmaddr);
    parts_->image->data = nullptr;
    XDestroyImage(parts_->image);
}

int SharedImage::width() const { return parts_->image->width; }
int SharedImage::height() const { return parts_->image->height; }

void SharedImage::put(Window window, GC gc, const render::PixelBuffer& picture, const std::vector<render::Rect>& areas)
{
    XImage* image = parts_->image;
    for (const render::Rect& area : areas) {
        const render::Rect r = area.intersect({0, 0, std::min(width(), picture.width()), std::min(height(), picture.height())});
        for (int y = r.y; y < r.bottom(); ++y)
            std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line + static_cast<size_t>(r.x) * 4,
                        &picture.pixels()[static_cast<size_t>(y) * picture.width() + r.x], static_cast<size_t>(r.width) * 4);
        XShmPutImage(parts_->display, window, gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.width),
                     static_cast<unsigned>(r.height), False);
    }
    XSync(parts_->display, False);
}

}  // namespace pellam::platform::x11
