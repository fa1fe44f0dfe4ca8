// A drag source for the real-window drop tests: drags a list of files onto
// a window by the drag-and-drop protocol of X11 desktops (enter, position,
// drop, then the selection), as a file manager does, and waits for the
// target's finished reply.
//
//     xdnd_source WINDOW X Y PATH...
//
// WINDOW is the target's X window id, X and Y the drop point on the screen.
// Says "accepted" and then "finished" when the reply came (exit 0),
// "refused" when the target refused the drop (exit 3), or why not (exit 1,
// after ten seconds at most).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kVersion = 5;
constexpr auto kPatience = std::chrono::seconds(10);

struct Atoms {
  Atom aware, enter, position, status, leave, drop, finished, selection, actionCopy, uriList;
};

Atoms Intern(Display* display) {
  auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  return {atom("XdndAware"), atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus"), atom("XdndLeave"), atom("XdndDrop"),
          atom("XdndFinished"), atom("XdndSelection"), atom("XdndActionCopy"), atom("text/uri-list")};
}

void Send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  long values[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = values[i];
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// The version of the protocol the window says it speaks, or 0.
long AwareVersion(Display* display, const Atoms& atoms, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1 && format == 32)
    version = *reinterpret_cast<long*>(data);
  if (data != nullptr) XFree(data);
  return version;
}

void AnswerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const std::string& uris) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = request.property != None ? request.property : request.target;
  XChangeProperty(display, request.requestor, reply.xselection.property, request.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

// The next event, or false when none came before the deadline.
bool NextEvent(Display* display, XEvent* event, std::chrono::steady_clock::time_point deadline) {
  while (XPending(display) == 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, event);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: xdnd_source WINDOW X Y PATH...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::printf("no display\n");
    return 1;
  }
  Window target = std::strtoul(argv[1], nullptr, 0);
  long x = std::strtol(argv[2], nullptr, 10), y = std::strtol(argv[3], nullptr, 10);
  std::string uris;
  for (int i = 4; i < argc; ++i) uris += std::string("file://") + argv[i] + "\r\n";
  Atoms atoms = Intern(display);
  long version = AwareVersion(display, atoms, target);
  if (version == 0) {
    std::printf("the window takes no drops\n");
    return 1;
  }
  version = version < kVersion ? version : kVersion;
  Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
  Send(display, target, atoms.enter, static_cast<long>(source), version << 24, static_cast<long>(atoms.uriList), 0, 0);
  Send(display, target, atoms.position, static_cast<long>(source), 0, (x << 16) | (y & 0xFFFF), CurrentTime,
       static_cast<long>(atoms.actionCopy));

  auto deadline = std::chrono::steady_clock::now() + kPatience;
  bool dropped = false;
  XEvent event;
  while (NextEvent(display, &event, deadline)) {
    if (event.type == SelectionRequest) {
      AnswerSelectionRequest(display, event.xselectionrequest, uris);
      continue;
    }
    if (event.type != ClientMessage) continue;
    if (event.xclient.message_type == atoms.status && !dropped) {
      if ((event.xclient.data.l[1] & 1) == 0) {
        // A file manager leaves a window that refuses.
        Send(display, target, atoms.leave, static_cast<long>(source), 0, 0, 0, 0);
        std::printf("refused\n");
        return 3;
      }
      std::printf("accepted\n");
      std::fflush(stdout);
      Send(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (event.xclient.message_type == atoms.finished) {
      std::printf("finished\n");
      return 0;
    }
  }
  std::printf(dropped ? "no finished reply\n" : "no status reply\n");
  return 1;
}
