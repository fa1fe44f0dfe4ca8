// Dialogs from templates, their modal and modeless loops, the dialog keys
// and the controls' messages and notifications.
#include <cstring>

#include "platform/resources.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

// WS_VISIBLE is not included, so a dialog with this style alone stays hidden until it is shown.
constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Laid out like the viewer's show options.
constexpr platform::DialogControlTemplate kOptionsControls[] = {
    {"BUTTON", "&Repetitions", -1, BS_GROUPBOX, 5, 5, 105, 60},
    {"BUTTON", "&Unlimited", 101, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 20, 45, 10},
    {"BUTTON", "&Specify", 102, BS_AUTORADIOBUTTON, 10, 40, 45, 10},
    {"EDIT", "", 103, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 65, 40, 32, 12},
    {"STATIC", "&Delay", -1, SS_LEFT, 5, 75, 20, 8},
    {"EDIT", "", 104, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 30, 75, 32, 12},
    {"STATIC", "sec", -1, SS_LEFT, 65, 75, 20, 8},
    {"BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 95, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 95, 40, 14},
};
// Position and size are in dialog units. The order of the controls is also the Tab order, and the
// WS_GROUP flags on 101 and 103 limit the radio group to 101 and 102.
constexpr platform::DialogTemplate kOptions{kModal, 0, 6, 18, 119, 117, "Display Options", "MS Sans Serif", 8,
                                            kOptionsControls};

// Laid out like the converter: no system menu, so no close box.
constexpr platform::DialogControlTemplate kConverterControls[] = {
    {"STATIC", "&DXF Source", -1, SS_LEFT, 5, 3, 40, 12},
    {"EDIT", "", 202, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 45, 3, 115, 12},
    {"BUTTON", "Find", 203, BS_PUSHBUTTON | WS_TABSTOP, 160, 3, 25, 12},
    {"STATIC", "", 207, SS_LEFT, 5, 63, 180, 12},
    {"BUTTON", "&Convert", 201, BS_DEFPUSHBUTTON | WS_TABSTOP, 3, 93, 36, 15},
    {"BUTTON", "Cancel", 209, BS_PUSHBUTTON | WS_TABSTOP, 74, 93, 36, 15},
    {"BUTTON", "&Exit", 200, BS_PUSHBUTTON | WS_TABSTOP, 150, 93, 36, 15},
};
// The button labelled Cancel has id 209, not IDCANCEL, and 201 is the default button; the tests
// for Escape and Enter depend on both.
constexpr platform::DialogTemplate kConverter{WS_VISIBLE | WS_CAPTION | WS_POPUP, 0, 50, 50, 190, 111,
                                              "DXF to ZSC Converter", "MS Sans Serif", 8, kConverterControls};

// The list boxes 301 and 310 share one rectangle. 310 lacks LBS_NOTIFY, which is what the list box
// test compares.
constexpr platform::DialogControlTemplate kListControls[] = {
    {"STATIC", "&Files", -1, SS_LEFT, 5, 5, 20, 8},
    {"LISTBOX", "", 301, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 5, 15, 145, 60},
    {"LISTBOX", "", 310, WS_BORDER, 5, 15, 145, 60},
    {"BUTTON", "&Delete", 302, BS_PUSHBUTTON | WS_TABSTOP, 5, 80, 40, 14},
    {"BUTTON", "Close", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 80, 40, 14},
};
constexpr platform::DialogTemplate kList{kModal | WS_VISIBLE, 0, 6, 18, 160, 100, "File List", nullptr, 8, kListControls};

struct DialogEvent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Dialog procedures are plain functions without a context argument, so the record and the handler
// live in function-level statics. They outlast a test, and SetUp has to reset them.
std::vector<DialogEvent>& Events() {
  static std::vector<DialogEvent> events;
  return events;
}
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& DialogHandler() {
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
  return handler;
}

INT_PTR RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before any handler runs, so a message that ends or destroys the dialog is in the list
  // too.
  Events().push_back({message, wParam, lParam});
  // An installed handler replaces the default behaviour below completely: it has to answer
  // WM_INITDIALOG and end the dialog itself.
  if (DialogHandler()) return DialogHandler()(dialog, message, wParam, lParam);
  // TRUE asks the dialog manager to put the focus on the first tab stop.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Registers the three templates and makes a visible main window to own the dialogs. Modal tests
// queue their user actions with pt::WhenIdle before opening the dialog; modeless ones post input
// and then call Pump to have it handled.
class DialogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Events().clear();
    DialogHandler() = nullptr;
    ASSERT_TRUE(platform::RegisterDialogResource(MAKEINTRESOURCEA(100), kOptions));
    ASSERT_TRUE(platform::RegisterDialogResource("DLG_TEST", kConverter));
    ASSERT_TRUE(platform::RegisterDialogResource(MAKEINTRESOURCEA(300), kList));
    main_ = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    // Handles what creating the window left in the queue, so that it does not mix with a test's
    // own messages.
    pt::DispatchPending();
  }
  void TearDown() override {
    // Dropped before the base class cleans up, so that no late dialog message reaches a finished
    // test's handler.
    DialogHandler() = nullptr;
    CoreTest::TearDown();
  }

  HWND Modeless(LPCSTR name) {
    HWND dialog = CreateDialogParamA(platform::ProgramInstance(), name, main_, RecordingDialog, 0);
    // Needed for templates without WS_VISIBLE, such as kOptions.
    ShowWindow(dialog, SW_SHOW);
    Pump(dialog);
    // Tests see just the messages they cause themselves; the WM_INITDIALOG of this dialog is
    // already gone from the record.
    Events().clear();
    return dialog;
  }

  // A program's loop with a modeless dialog in it.
  static void Pump(HWND dialog) {
    MSG msg;
    // PeekMessageA returns at once when the queue is empty, so this drains the queue and never
    // waits.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A message the dialog has taken must not be dispatched a second time. IsWindow is asked for
      // each message because an earlier one may have destroyed the dialog.
      if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // Commands and clicks, not the fields' focus and change notifications.
  static std::vector<int> Commands() {
    // BN_CLICKED is 0, so a command that comes from no button, such as the IDCANCEL of Escape, is
    // counted as well. The cast to short turns the word 0xFFFF back into the id -1.
    std::vector<int> ids;
    for (const DialogEvent& event : Events())
      if (event.message == WM_COMMAND && HIWORD(event.wParam) == BN_CLICKED)
        ids.push_back(static_cast<short>(LOWORD(event.wParam)));
    return ids;
  }

  static int Notifications(int id, WORD code) {
    // The id is compared as an unsigned word here, so unlike in Commands an id of -1 would match
    // nothing.
    int count = 0;
    for (const DialogEvent& event : Events())
      if (event.message == WM_COMMAND && LOWORD(event.wParam) == id && HIWORD(event.wParam) == code) ++count;
    return count;
  }

  HWND main_ = nullptr;
};

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndReturnsTheEndDialogResult) {
  static HWND owner = nullptr;
  static bool ownerEnabledAtInit = true;
  static LPARAM initParam = 0;
  owner = main_;
  DialogHandler() = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      ownerEnabledAtInit = IsWindowEnabled(owner);
      initParam = lParam;
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // 42 is not a button id, so the result can only come from this call.
      EndDialog(dialog, 42);
      return TRUE;
    }
    return FALSE;
  };
  // Queued beforehand because DialogBoxParamA does not return until the dialog has ended; the
  // action runs inside its loop.
  pt::WhenIdle([] { EXPECT_TRUE(pt::PressButton(pt::FindDialog("Display Options"), IDOK)); });
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 77), 42);
  EXPECT_EQ(initParam, 77);
  EXPECT_TRUE(ownerEnabledAtInit) << "the owner is disabled after WM_INITDIALOG";
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(pt::FindDialog("Display Options"), nullptr) << "the dialog is gone";
  EXPECT_EQ(GetActiveWindow(), main_);
  EXPECT_EQ(GetFocus(), main_);
}

TEST_F(DialogTest, TheOwnerIsDisabledDuringTheLoop) {
  // Starts as true, so the final check also fails if the idle action never ran.
  static bool enabled = true;
  static HWND owner = nullptr;
  owner = main_;
  pt::WhenIdle([] {
    enabled = IsWindowEnabled(owner);
    pt::PressButton(pt::ActiveDialog(), IDCANCEL);
  });
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 0), IDCANCEL);
  EXPECT_FALSE(enabled);
}

TEST_F(DialogTest, TemplatesAreFoundByNumberAndByName) {
  struct Case {
    LPCSTR name;
    const char* caption;
  } cases[] = {{MAKEINTRESOURCEA(100), "Display Options"}, {"#100", "Display Options"},
               {"DLG_TEST", "DXF to ZSC Converter"}, {"dlg_test", "DXF to ZSC Converter"}};
  // A number can also be written as "#100", and names are matched without regard to case.
  for (const Case& c : cases) {
    HWND dialog = CreateDialogParamA(platform::ProgramInstance(), c.name, nullptr, RecordingDialog, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pt::WindowText(dialog), c.caption);
    DestroyWindow(dialog);
  }
  // A missing template gives -1, and the owner must not be left disabled by the failed attempt.
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), "NoSuchDialog", main_, RecordingDialog, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(DialogTest, ControlsAreLaidOutInDialogUnits) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  RECT client;
  GetClientRect(dialog, &client);
  // 119 * 6 / 4 = 178.5 and 117 * 13 / 8 = 190.125, each rounded to the nearest pixel.
  EXPECT_EQ(client.right, 179);   // 119 units of 6/4 pixels
  EXPECT_EQ(client.bottom, 190);  // 117 units of 13/8 pixels
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, 103), &edit);
  // The window rectangles are in screen coordinates; subtracting the client origin makes them
  // comparable with the template.
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  // x is 65 * 6 / 4 = 97.5, rounded to 98, and y is 40 * 13 / 8 = 65. The width 32 gives 48 and
  // the height 12 gives 19.5, rounded to 20.
  EXPECT_EQ(edit.left - origin.x, 98);
  EXPECT_EQ(edit.top - origin.y, 65);
  EXPECT_EQ(edit.right - edit.left, 48);
  EXPECT_EQ(edit.bottom - edit.top, 20);
  // The same field as edges: 97 = 65 + 32 and 52 = 40 + 12. The bottom, 84.5, rounds to 85, which
  // agrees with 65 + 20.
  RECT units{65, 40, 97, 52};
  MapDialogRect(dialog, &units);
  EXPECT_EQ(units.left, edit.left - origin.x);
  EXPECT_EQ(units.bottom, edit.bottom - origin.y);
  // The dialog sits at its template position in the owner's client area.
  RECT frame;
  GetWindowRect(dialog, &frame);
  POINT ownerOrigin{0, 0};
  ClientToScreen(main_, &ownerOrigin);
  // 6 * 6 / 4 = 9, and 18 * 13 / 8 = 29.25, rounded to 29.
  EXPECT_EQ(origin.x - ownerOrigin.x, 9);
  EXPECT_EQ(origin.y - ownerOrigin.y, 29);
}

TEST_F(DialogTest, TheModalLoopKeepsTimersRunning) {
  static int ticksDuringDialog = 0;
  ticksDuringDialog = 0;
  Handle([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      // Stops the timer at its first tick, so the count cannot go above 1.
      KillTimer(w, 1);
      // A tick counts only while a dialog is active, that is, when the modal loop delivered it.
      if (pt::ActiveDialog() != nullptr) ++ticksDuringDialog;
    }
    return std::nullopt;
  });
  SetTimer(main_, 1, 5000, nullptr);
  // 6000 is past the timer's 5000. This is queued ahead of the button press, since the tick has to
  // arrive while the dialog is still open.
  pt::WhenIdle([] { pt::AdvanceTime(6000); });
  pt::WhenIdle([] { pt::PressButton(pt::ActiveDialog(), IDOK); });
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 0), IDOK);
  EXPECT_EQ(ticksDuringDialog, 1);
}

TEST_F(DialogTest, EndingInInitDialogNeverShowsTheDialog) {
  DialogHandler() = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) EndDialog(dialog, 5);
    return FALSE;
  };
  // No idle action is queued: the result 5 comes from the EndDialog call during WM_INITDIALOG.
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 0), 5);
  for (const DialogEvent& event : Events()) EXPECT_NE(event.message, static_cast<UINT>(WM_SHOWWINDOW));
}

TEST_F(DialogTest, ALoopWithNothingLeftToDoEndsInsteadOfHanging) {
  // With no input, timer or idle action left, nothing could ever end this dialog. The loop gives
  // up with 0 and leaves a WM_QUIT in the queue.
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 0), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "the quit goes on to the program's own loop";
  EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(DialogTest, TabMovesThroughTheTabStopsThatCanTakeTheFocus) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101)) << "WM_INITDIALOG returned TRUE: the first tab stop";
  EnableWindow(GetDlgItem(dialog, 104), FALSE);
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    pt::PressKey(GetFocus(), VK_TAB, '\t');
    // Each Tab is handled before the next is posted, because the next key goes to whichever
    // control then has the focus.
    Pump(dialog);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  // 102 is passed over because it has no WS_TABSTOP, and 104 because it is disabled. After Cancel
  // the order wraps round to 101.
  EXPECT_EQ(order, (std::vector<int>{103, IDOK, IDCANCEL, 101, 103}));
  // The last argument holds Shift down, so the focus goes back from 103 to 101.
  pt::PressKey(GetFocus(), VK_TAB, '\t', true);
  Pump(dialog);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
  // Reaching a radio button or push button with Tab does not click it.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, EnterClicksTheDefaultButtonOrTheFocusedPushButton) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  // An edit field does not take Enter for itself here, so the key goes to the default button.
  SetFocus(GetDlgItem(dialog, 103));
  pt::PressKey(GetFocus(), VK_RETURN, '\r');
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<int>{IDOK}));
  EXPECT_FALSE(IsWindowVisible(dialog)) << "EndDialog hides a modeless dialog";
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonClicksThatButton) {
  HWND dialog = Modeless("DLG_TEST");
  // 201 is this template's default button, yet the push button with the focus comes first.
  SetFocus(GetDlgItem(dialog, 203));
  pt::PressKey(GetFocus(), VK_RETURN, '\r');
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<int>{203}));
}

TEST_F(DialogTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
  HWND dialog = Modeless("DLG_TEST");
  SetFocus(GetDlgItem(dialog, 202));
  // Enter must not fall through to another button while the default one is disabled. The second
  // key press shows that the same input works once it is enabled.
  EnableWindow(GetDlgItem(dialog, 201), FALSE);
  pt::PressKey(GetFocus(), VK_RETURN, '\r');
  Pump(dialog);
  EXPECT_TRUE(Commands().empty());
  EnableWindow(GetDlgItem(dialog, 201), TRUE);
  pt::PressKey(GetDlgItem(dialog, 202), VK_RETURN, '\r');
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<int>{201}));
}

TEST_F(DialogTest, EscapeIsTheCancelCommandEvenWithoutACancelButton) {
  HWND dialog = Modeless("DLG_TEST");
  // Replaces the default behaviour, which would end the dialog on IDCANCEL. It is installed after
  // Modeless, so the dialog was set up in the usual way.
  DialogHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
  pt::PressKey(GetDlgItem(dialog, 202), VK_ESCAPE, 27);
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<int>{IDCANCEL}));
  EXPECT_TRUE(IsWindowVisible(dialog)) << "a procedure that ignores it keeps the dialog";
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsFocusTheirControl) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  pt::PressKey(GetFocus(), 'S', 's', false, true);  // Alt+S: "&Specify"
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_UNCHECKED);
  // The mnemonic counts as a real click: it checks the button, unchecks its neighbour and notifies
  // the dialog.
  EXPECT_EQ(Notifications(102, BN_CLICKED), 1);
  pt::PressKey(GetFocus(), 'D', 'd', false, true);  // Alt+D: the label "&Delay" hands on to field 104
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
  // In an edit field a plain letter is typed, not a mnemonic.
  pt::PressKey(GetFocus(), 'U', 'u');
  Pump(dialog);
  EXPECT_EQ(pt::WindowText(GetDlgItem(dialog, 104)), "u");
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_UNCHECKED);
  // On a button a plain letter is the mnemonic.
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  // No Alt is held. The same key was typed as text a moment ago because an edit field had the
  // focus.
  pt::PressKey(GetFocus(), 'U', 'u');
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
}

TEST_F(DialogTest, AutomaticRadioButtonsKeepOneCheckedInTheirGroup) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  // Checks 101 and clears the rest of the range 101 to 102, without a click notification.
  CheckRadioButton(dialog, 101, 102, 101);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 102, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(pt::PressButton(dialog, 102));
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_CHECKED);
  // An arrow moves within the group and checks as it goes.
  SetFocus(GetDlgItem(dialog, 102));
  pt::PressKey(GetFocus(), VK_UP);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_UNCHECKED);
  // After this both buttons are checked: the automatic clearing belongs to clicks and arrow keys,
  // not to the message.
  SendDlgItemMessageA(dialog, 102, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED) << "BM_SETCHECK leaves the others alone";
  // The single click is the one from the arrow key; CheckRadioButton and BM_SETCHECK add none.
  EXPECT_EQ(Notifications(101, BN_CLICKED), 1);
}

TEST_F(DialogTest, PressingADisabledButtonDoesNothing) {
  HWND dialog = Modeless("DLG_TEST");
  EnableWindow(GetDlgItem(dialog, 209), FALSE);
  EXPECT_FALSE(pt::PressButton(dialog, 209));
  // No control has this id, and that is reported in the same way as a disabled one.
  EXPECT_FALSE(pt::PressButton(dialog, 4242));
  // Posted directly, so it is the disabled button itself that has to ignore the click, not
  // pt::PressButton.
  PostMessageA(GetDlgItem(dialog, 209), BM_CLICK, 0, 0);
  Pump(dialog);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, EditLimitStopsTypingButNotTheProgram) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(100));
  HWND edit = GetDlgItem(dialog, 103);
  SendMessageA(edit, EM_LIMITTEXT, 5, 0);
  SetFocus(edit);
  pt::TypeText(edit, "123456789");
  Pump(dialog);
  EXPECT_EQ(pt::WindowText(edit), "12345");
  // One EN_CHANGE for each accepted character; the four beyond the limit cause none.
  EXPECT_EQ(Notifications(103, EN_CHANGE), 5);
  // 12345 becomes 1234, then 123, then 1239: three more changes, making 8.
  pt::TypeText(edit, "\b\b9");
  Pump(dialog);
  EXPECT_EQ(pt::WindowText(edit), "1239");
  SetDlgItemTextA(dialog, 103, "1234567");
  EXPECT_EQ(pt::WindowText(edit), "1234567");
  // Setting the text from the program ignores the limit of 5 but does send EN_CHANGE, the ninth.
  EXPECT_EQ(Notifications(103, EN_CHANGE), 9);
  // Tabbing into a field selects its text, so typing replaces it.
  SetFocus(GetDlgItem(dialog, 101));
  pt::PressKey(GetFocus(), VK_TAB, '\t');
  // Typed before the queue is pumped, so the 7 waits behind the Tab and arrives once the field's
  // text is selected.
  pt::TypeText(edit, "7");
  Pump(dialog);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(pt::WindowText(edit), "7");
}

TEST_F(DialogTest, DialogItemTextsStayWithinTheirBuffer) {
  HWND dialog = Modeless("DLG_TEST");
  std::string longPath(300, 'p');
  EXPECT_TRUE(SetDlgItemTextA(dialog, 202, longPath.c_str()));
  char text[256];
  // The 300 characters are cut to 255, which leaves room for the NUL in the 256-byte buffer.
  EXPECT_EQ(GetDlgItemTextA(dialog, 202, text, sizeof text), 255u);
  EXPECT_EQ(std::strlen(text), 255u);
  EXPECT_EQ(GetDlgItemTextA(dialog, 4242, text, sizeof text), 0u);
  // A missing control still empties the buffer, so the caller does not read the previous text.
  EXPECT_STREQ(text, "");
  // The value travels as an unsigned number; the TRUE makes it appear as "-12" instead of a large
  // positive one.
  SetDlgItemInt(dialog, 202, static_cast<UINT>(-12), TRUE);
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 202, &ok, TRUE)), -12);
  EXPECT_TRUE(ok);
  SetDlgItemTextA(dialog, 202, "12x");
  // The trailing x makes the whole text invalid. ok is still TRUE from the call before, so the
  // failure has to overwrite it.
  GetDlgItemInt(dialog, 202, &ok, TRUE);
  EXPECT_FALSE(ok);
}

TEST_F(DialogTest, ListBoxKeepsRowsInOrderAndTellsOfTheUsersChoices) {
  HWND dialog = Modeless(MAKEINTRESOURCEA(300));
  HWND list = GetDlgItem(dialog, 301);
  for (const char* row : {"c.bmp", "a.bmp", "b.bmp"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  char text[16];
  // The result is the length without the NUL.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "c.bmp") << "unsorted: rows stay where they were added";
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Notifications(301, LBN_SELCHANGE), 0) << "the program's own selection tells nobody";
  EXPECT_TRUE(pt::SelectListItem(list, 1));
  // The third argument makes this a double click, which first changes the selection. Together with
  // the line before, that gives two LBN_SELCHANGE and one LBN_DBLCLK.
  EXPECT_TRUE(pt::SelectListItem(list, 0, true));
  Pump(dialog);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Notifications(301, LBN_SELCHANGE), 2);
  EXPECT_EQ(Notifications(301, LBN_DBLCLK), 1);
  // The result is the number of rows left, 2 of 3.
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected row went";
  // Indexes past the end are refused with LB_ERR; just two rows remain.
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_FALSE(pt::SelectListItem(list, 0));
  // A list box without LBS_NOTIFY says nothing.
  HWND quiet = GetDlgItem(dialog, 310);
  SendMessageA(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  pt::SelectListItem(quiet, 0, true);
  Pump(dialog);
  EXPECT_EQ(Notifications(310, LBN_SELCHANGE) + Notifications(310, LBN_DBLCLK), 0);
  // The choice itself still takes effect; only the notifications are missing.
  EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 0);
}

TEST_F(DialogTest, ADialogWithoutASystemMenuHasNoCloseBox) {
  HWND converter = Modeless("DLG_TEST");
  // The template has no WS_SYSMENU, so there is nothing for the user to close it with.
  EXPECT_FALSE(pt::CloseByUser(converter));
  HWND options = Modeless(MAKEINTRESOURCEA(100));
  EXPECT_TRUE(pt::CloseByUser(options));
  Pump(options);
  EXPECT_EQ(Commands(), (std::vector<int>{IDCANCEL})) << "closing a dialog is its cancel command";
}

// The converter's pump: one message for the dialog, filtered to it, handed to IsDialogMessageA.
TEST_F(DialogTest, AFilteredPumpTakesClicksOnTheDialogsControls) {
  HWND dialog = Modeless("DLG_TEST");
  // Queued ahead of the click, so an unfiltered PeekMessageA would return this message first.
  PostMessageA(main_, WM_USER + 3, 0, 0);
  ASSERT_TRUE(pt::PressButton(dialog, 209));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE));
  // A filter on the dialog also lets through messages for its child controls; the click is
  // addressed to the button.
  EXPECT_EQ(msg.hwnd, GetDlgItem(dialog, 209));
  // TRUE means the message has been handled, so the pump must not dispatch it again.
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  EXPECT_EQ(Commands(), (std::vector<int>{209}));
  EXPECT_FALSE(PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE)) << "the main window's message is not the dialog's";
  EXPECT_FALSE(IsDialogMessageA(dialog, nullptr));
  MSG other{main_, WM_USER + 3, 0, 0, 0, {0, 0}, 0};
  // A message for another window is declined, which leaves it to the caller to dispatch.
  EXPECT_FALSE(IsDialogMessageA(dialog, &other));
}

TEST_F(DialogTest, DestroyingAModalDialogEndsItsLoop) {
  DialogHandler() = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    // Destroys the dialog without EndDialog, so no result is set and DialogBoxParamA returns 0.
    // The owner must still be enabled again.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) DestroyWindow(dialog);
    return message == WM_INITDIALOG;
  };
  pt::WhenIdle([] { pt::PressButton(pt::ActiveDialog(), IDOK); });
  EXPECT_EQ(DialogBoxParamA(platform::ProgramInstance(), MAKEINTRESOURCEA(100), main_, RecordingDialog, 0), 0);
  EXPECT_TRUE(IsWindowEnabled(main_));
  // The queued press has run, so the loop ended because of it and not for want of work.
  EXPECT_EQ(pt::PendingIdleActions(), 0);
}

TEST_F(DialogTest, TheDefaultIdFollowsTheDefaultPushButton) {
  HWND dialog = Modeless("DLG_TEST");
  // The low word holds the button's id, the high word the mark that there is a default button.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(201, DC_HASDEFID));
  SendMessageA(dialog, DM_SETDEFID, 200, 0);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(200, DC_HASDEFID));
  // 201 has lost its default style to 200 and reports itself as an ordinary push button.
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 201), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

}  // namespace
}  // namespace core_test
