// A user's steps played against the running program, for the end-to-end checks
// that run it under an X server as a user would: the file named by the
// environment variable QVX_UI_SCRIPT holds one step a line, each waiting until
// it can be done (at most 60 s, else the program ends with status 1):
//   window NAME          a window of that object name (or class name) is shown
//   grab NAME FILE       ... and its picture is written to FILE (PNG)
//   grab-screen FILE     the whole screen as it shows now is written to FILE (PNG): which window stands over which
//   click TEXT           the item whose caption is TEXT is clicked (press and release)
//   open-file PATH       the project-open dialog is shown; PATH is chosen in it and accepted
//   select-file PATH     the project-open dialog is shown; PATH is typed into its file-name box, the dialog stays
//   menu TEXT            the menu item TEXT ("&" left out) is chosen
//   check TEXT on|off    the check box TEXT of a shown window is set
//   spin VALUE           the number box of the active dialog takes VALUE
//   press TEXT           the push button TEXT ("&" left out) of a shown window is pressed
//   wait-file PATH       the file PATH exists (another program's turn is over)
//   frame                a view has painted its first frame
//   resize NAME WxH      the window is given that size, as a user drags its edge
//   placed NAME          the window's place is printed: "Placed: NAME <frame>, content <size its layout asks>,
//                        screen <available area>: whole" ("NOT WHOLE" when clipped or off the screen)
//   close NAME           the window of that name is closed
//   pause MS             MS milliseconds pass
//   list                 the shown windows are printed (to write a script)
//   menus                the main window's menu entries are printed, one path a line
//   menu A > B > C       the main window's menu entry at that caption path is chosen (captions without "&")
//   menu-over-modal A > B  while a modal window (or a popup) is shown, the main window's menu entry at that
//                        caption path is chosen past it, as the accessibility bridge or a remote script reaches it
//   menu-on A > B        a ticked menu entry is chosen only when it is not ticked yet
//   button NAME          the enabled button or tool-bar entry of that object name in the main window is clicked
//   views                the main window's view windows are printed, one a line:
//                        "View: <caption> | maximized=0|1 tabbed=0|1 icon=program|none|other"
//   answer TEXT          the button of that caption in the modal window shown is clicked (its text printed; an
//                        error report's message too: "Message: <text>")
//   gone NAME            no window of that object name, class name or caption is shown
//   view-caption TEXT    a view window of the main window has a caption holding TEXT
//   form-command TEXT    the main window's text command TEXT is run (its answer printed)
//   activate TEXT        the view window whose caption holds TEXT becomes the active one
//   views-count N        the main window shows N view windows
//   view-places          the view windows' places in the window area are printed, in the order they were made:
//                        "Place: <caption> | WxH+X+Y in WxH" (the area's size last)
//   view-click FX FY     a left click in the active view's picture, at the fractions FX and FY of its width and
//                        height from its top left corner
//   view-popup FX FY     a right click there: the view's popup menu opens
//   view-click-node FX FY  a left click on the pixel nearest (FX, FY) where the view's tools pick a node (at most
//                        60 pixels away; its number printed: "Picked: node N")
//   view-popup-node FX FY  a right click there
//   view-drag FX FY TX TY a left drag in the active view's picture from (FX, FY) to (TX, TY), fractions as above
//   tool TEXT            the tool-bar button whose hint begins with the line TEXT is clicked
//   popup TEXT           the entry TEXT of the shown popup menu is chosen (a path "A > B" through its submenus)
//   popup-items          the entries of the shown popup menu are printed, one a line
//   tick TEXT            the check box of the tree or list line showing TEXT is clicked with the mouse (its new
//                        state printed: "Ticked: TEXT on|off"; in the model explorer, a top line: "Ticked: TEXT")
//   pick-line TEXT       the list line showing TEXT (in a list with columns: in its first) is clicked with the
//                        mouse (it alone is selected; a list without columns takes the keyboard's focus)
//   line-popup TEXT      the line of a list, tree or table showing TEXT is clicked with the right mouse
//                        button (its popup, if it has one, opens)
//   tab CAPTION          the tab of that caption of a shown page control is clicked with the mouse (its page shows)
//   controls             the main window's named tool-bar entries and buttons that show are printed, one a line:
//                        "Control: NAME enabled|disabled"
//   combo NAME           the main window's combo box of that object name is printed: "Combo: NAME: <shown text>",
//                        then its entries, "Entry: <text>" (" (grey)" after one drawn grey)
//   grab-view FILE       the active view's picture (its drawing area alone) is written to FILE (PNG) as it is
//                        drawn now
//   screen-view FILE     the active view's drawing area as the screen shows it now (nothing drawn for the picture)
//                        is written to FILE (PNG)
//   command TEXT         TEXT is typed into the main window's command line and its run button is clicked
//   pick NAME TEXT       the entry beginning with TEXT of the main window's combo box NAME is chosen, as a click
//                        in its open list chooses it
//   shortcuts            each key sequence that more than one entry answers, as Qt's shortcut map decides it
//                        with the focus where it is and on the main window's menu bar, is printed
//                        ("Shortcut twice: KEYS: <entry> | <entry>"), else "Shortcuts: each bound once"
//   key KEYS             the keys ("Ctrl+E") are pressed in the focused window (else the main window): through its
//                        shortcuts as the keyboard's are, else to the focused part
//   activate-window NAME the shown window of that name becomes the active one (the keyboard's keys go to it)
//   lines NAME           the lines of the shown tree of that object name are printed, children indented:
//                        "Line: <text> [x]|[-]|[ ]" (ticked, partly, not), " (grey)" after one that cannot be chosen
//                        (of a tree over a model of its own, as the active view's model explorer: its top lines);
//                        then "Lines: whole" when the lines shown fit their column, else "Lines: cut"
//   expand-line TEXT     the line showing TEXT of a shown tree opens, as a click on its arrow (in a modal window too)
//   paint-fault NAME     each paint of the shown widget of that object name raises an exception from now on, as
//                        a fault in its drawing would ("Paint failed: NAME" printed each time)
//   dismiss CAPTION...   the first of the captions (without "&") that a button of the modal window shown has is
//                        clicked, once ("Dismissed: <text> (CAPTION)"); nothing without a modal window
//   no-modal             no modal window is shown
//   close-view TEXT      the view window whose caption holds TEXT is closed
//   modal                a modal window is shown ("Modal: <class> "<title>"" printed)
//   walk PROJECT | ROUTE [| SETUP]  from the project's first view alone, the SETUP steps (" ; " between them)
//                        make the windows walked; then each item offered is chosen in turn: the main window's
//                        menus and tool bars ("menu A > B", "tool TEXT"; not the closing ones nor the web pages)
//                        over a view, or the buttons of the tool window the setup left shown, and each entry of
//                        the popups of the view's picture, its table and the tool window's lists (through
//                        "walk-popup", with the popup shown), each followed by "past-dialog" ("Walk: N items (M
//                        walked before)" printed: an item walked before in the run over any view, or over a view
//                        of this kind when it brought that view's own dialog, is not chosen again)
//   past-dialog PROJECT | ROUTE [| SETUP] || ITEM  when the item chosen just before brought a modal window or a
//                        popup ("Dialog: <class> "<title>"", and "Belongs to no window: <class>" for one that
//                        belongs to no window), the main window's menu entry ROUTE is chosen past it ("-": none);
//                        a dialog that belongs to a window the route closed and still stands is printed
//                        ("Outlives its window: ..."), what stands is closed as by Escape ("Closed: <class>
//                        "<title>""); then the session is made whole: other windows closed, the walk's windows
//                        kept, PROJECT opened again and the SETUP steps run again when their windows went
//                        ("Opened again")
//   grid-popup           the popup of the active view's table, at its first cell
//   list-popup NAME      the popup of the first line of the shown list, tree or table of that object name
//   try STEP             the step is done if it can be done at once, else skipped ("Skipped: STEP")
//   soon STEP            the step is done once it can be done within a second, else skipped
// Lines starting with "#" and empty lines are skipped; each step done is printed.
#pragma once

#include <string>

namespace qvx {

// Starts the script of QVX_UI_SCRIPT on the event loop (nothing without it).
// Call once the application exists; the steps run as the loop runs.
void StartUiScriptFromEnvironment();
// Tells the script that a view painted its first frame.
void UiScriptFramePainted();

}  // namespace qvx
