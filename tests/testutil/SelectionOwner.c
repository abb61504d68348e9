// A program that owns an X selection for the tests, as another program on the desktop would:
//   SelectionOwner CLIPBOARD|PRIMARY [--repeat N] [TARGET TEXT]...
// It answers TARGETS with exactly the targets given (none: an empty list) and each target with
// its text, repeated N times. It prints "owned" once it owns the selection, then "request NAME"
// for every request it answers, and ends when its standard input closes or another client takes
// the selection. Single-threaded.

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <xcb/xcb.h>

// One target the program offers: its atom, its text (pointing into argv) and the text's length in
// bytes without the terminating zero.
typedef struct {
  xcb_atom_t Atom;
  const char* Text;
  size_t Size;
} TOffer;

// Shared by every function below; main sets connection and window before any of them runs, and
// ParseArguments fills offers and offerCount.
static xcb_connection_t* connection;
static xcb_window_t window;
static TOffer* offers;
static size_t offerCount;
// With "--repeat 0" each text is empty: WriteOffer then replaces the property with zero bytes.
static size_t repeat = 1;

// Interns AName, creating the atom if the server has none by that name; XCB_ATOM_NONE when no
// reply comes.
static xcb_atom_t Atom(const char* AName) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(AName), AName), NULL);
  const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return atom;
}

// One line per answered request, flushed at once so the reading process sees it without waiting
// for more output; "?" when the atom's name cannot be fetched.
static void PrintRequest(xcb_atom_t ATarget) {
  xcb_get_atom_name_reply_t* reply =
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, ATarget), NULL);
  if (reply)
    printf("request %.*s\n", xcb_get_atom_name_name_length(reply), xcb_get_atom_name_name(reply));
  else
    printf("request ?\n");
  fflush(stdout);
  free(reply);
}

// Writes an offer's text, repeated, into a requestor's property, in pieces that each fit into
// one request.
static void WriteOffer(const TOffer* AOffer, xcb_window_t AWindow, xcb_atom_t AProperty) {
  // The maximum request length counts 4-byte units; 64 bytes are kept for the request's own
  // header. Example: 65535 units give 262140 - 64 = 262076 bytes per piece, below the 1 MiB cap.
  const size_t limit = xcb_get_maximum_request_length(connection) * 4 - 64;
  const size_t piece = limit < (1u << 20) ? limit : (1u << 20);
  const size_t total = AOffer->Size * repeat;
  // At least one byte, so an empty total still yields a pointer to pass on.
  char* data = malloc(total ? total : 1);
  for (size_t i = 0; i < repeat; ++i) memcpy(data + i * AOffer->Size, AOffer->Text, AOffer->Size);
  size_t done = 0;
  // Runs at least once, so an empty text still replaces the old property; later pieces append.
  // Example: 600000 bytes in pieces of 262076 go as 262076, 262076 and 75848.
  do {
    const size_t size = total - done < piece ? total - done : piece;
    xcb_change_property(connection, done ? XCB_PROP_MODE_APPEND : XCB_PROP_MODE_REPLACE, AWindow,
                        AProperty, AOffer->Atom, 8, (uint32_t)size, data + done);
    done += size;
  } while (done < total);
  free(data);
}

static void Answer(const xcb_selection_request_event_t* ARequest, xcb_atom_t ATargets) {
  PrintRequest(ARequest->target);
  // An obsolete requestor names no property: the target serves as one.
  xcb_atom_t property = ARequest->property ? ARequest->property : ARequest->target;
  // TARGETS is answered with the offered atoms in argument order, as 32-bit values; TARGETS itself
  // is listed only when given as an offer.
  if (ARequest->target == ATargets) {
    xcb_atom_t* atoms = malloc((offerCount ? offerCount : 1) * sizeof(xcb_atom_t));
    for (size_t i = 0; i < offerCount; ++i) atoms[i] = offers[i].Atom;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, ARequest->requestor, property,
                        XCB_ATOM_ATOM, 32, (uint32_t)offerCount, atoms);
    free(atoms);
  } else {
    const TOffer* offer = NULL;
    // The loop does not stop at a match, so with a target given twice the last offer answers.
    for (size_t i = 0; i < offerCount; ++i)
      if (offers[i].Atom == ARequest->target) offer = &offers[i];
    if (offer)
      WriteOffer(offer, ARequest->requestor, property);
    else
      property = XCB_ATOM_NONE;
  }
  // Zeroed so the unused bytes of the event go out as zero; with an empty event mask the server
  // delivers it to the client that created the requestor window.
  xcb_selection_notify_event_t notify;
  memset(&notify, 0, sizeof notify);
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = ARequest->time;
  notify.requestor = ARequest->requestor;
  notify.selection = ARequest->selection;
  notify.target = ARequest->target;
  notify.property = property;
  xcb_send_event(connection, 0, ARequest->requestor, XCB_EVENT_MASK_NO_EVENT, (const char*)&notify);
  // Flushed so the data and the notification reach the server before the program waits again.
  xcb_flush(connection);
}

// A server time for taking the selection: that of a change to the program's own window.
static xcb_timestamp_t ServerTime(void) {
  const xcb_atom_t name = Atom("WM_NAME");
  // Appending zero bytes leaves the property as it was but still makes the server send
  // PropertyNotify with its own time; main selected property-change events when it created the
  // window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, name, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(connection);
  xcb_generic_event_t* event;
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  // Other events before the notification are dropped; XCB_CURRENT_TIME comes back if the
  // connection ends first.
  while (time == XCB_CURRENT_TIME && (event = xcb_wait_for_event(connection))) {
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
      time = ((xcb_property_notify_event_t*)event)->time;
    free(event);
  }
  return time;
}

static int ParseArguments(int argc, char** argv) {
  // argc entries are more than enough, since every offer consumes two arguments after the
  // selection's name.
  offers = calloc((size_t)argc, sizeof(TOffer));
  for (int i = 2; i < argc; ++i) {
    // A trailing "--repeat" with no number falls through and is read as a target without text,
    // which fails.
    if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = strtoul(argv[++i], NULL, 10);
      continue;
    }
    // A target with no text after it.
    if (i + 1 >= argc) return 0;
    offers[offerCount].Atom = Atom(argv[i]);
    offers[offerCount].Text = argv[++i];
    offers[offerCount].Size = strlen(argv[i]);
    ++offerCount;
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s CLIPBOARD|PRIMARY [--repeat N] [TARGET TEXT]...\n", argv[0]);
    return 2;
  }
  connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) {
    fprintf(stderr, "SelectionOwner: no X display\n");
    return 1;
  }
  if (!ParseArguments(argc, argv)) {
    fprintf(stderr, "SelectionOwner: an offer is a target and its text\n");
    return 2;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  window = xcb_generate_id(connection);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  const xcb_atom_t selection = Atom(argv[1]);
  const xcb_atom_t targets = Atom("TARGETS");
  // The owner is read back because setting it returns no reply and may be refused.
  xcb_set_selection_owner(connection, window, selection, ServerTime());
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), NULL);
  const int owned = owner && owner->owner == window;
  free(owner);
  if (!owned) {
    fprintf(stderr, "SelectionOwner: %s was not taken\n", argv[1]);
    return 1;
  }
  printf("owned\n");
  fflush(stdout);

  // Waits on both the X connection and standard input, whose closing ends the program.
  struct pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                          {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    xcb_generic_event_t* event;
    // Events xcb already read into its queue do not wake poll, so the queue is drained first.
    while ((event = xcb_poll_for_event(connection))) {
      const int type = event->response_type & 0x7f;
      if (type == XCB_SELECTION_REQUEST)
        Answer((const xcb_selection_request_event_t*)event, targets);
      free(event);
      // Another client took the selection.
      if (type == XCB_SELECTION_CLEAR) return 0;
    }
    if (xcb_connection_has_error(connection)) return 1;
    if (poll(fds, 2, -1) < 0) return 1;
    if (fds[1].revents) {
      char buffer[64];
      // End of input or a read error ends the program; anything read is discarded.
      if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return 0;
    }
  }
}
