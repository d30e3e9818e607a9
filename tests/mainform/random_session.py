#!/usr/bin/env python3
"""Writes a random session of the main window as a user script (see
apps/ResultViewer3D/UiScript.h): menus, tools, steps (the damaged ones too),
views and windows opened, activated and closed (also while a dialog of theirs
is open), in an order drawn from the seed. Every action is tried (skipped when the window offers it not at that
moment); after each, a box it brought is answered once, and then no modal
window may be left: a box that comes back by itself holds the session up
until the script's time limit ends it.

  random_session.py --seed N [--actions M] > script.txt
"""
import argparse
import random

# (weight, lines) of each action; "{step}" is a step number drawn anew each time.
ACTIONS = [
    (6, ["try button udStepsDown"]),
    (6, ["try button udStepsUp"]),
    (2, ["try button tbStepPhases"]),
    (6, ["try pick cbSteps Step {step}"]),
    (3, ["try pick cbSteps Loading"]),
    (2, ["try pick cbSteps Excavation"]),
    (1, ["try pick cbSteps Initial"]),
    (3, ["try menu Tools > Table"]),
    (3, ["try menu Mesh > Table of quality (Quality spheres)"]),
    (2, ["try menu Mesh > Table of quality"]),
    (3, ["try menu Stresses > Node-to-node anchors"]),
    (2, ["try menu View > Stress points"]),
    (2, ["try menu View > Nodes"]),
    (1, ["try menu View > Use result smoothing"]),
    (2, ["try menu Project > General information"]),
    (2, ["try close TTreeDataForm"]),
    (2, ["try menu Tools > Curves manager..."]),
    (2, ["try close ChartMainForm"]),
    (2, ['try form-command ACTIVEPROJECT.ADDCROSSSECTIONVIEW "cstHorizontal 1.5"']),
    (3, ["try close-view Table"]),
    (2, ["try close-view cross section"]),
    (1, ["try menu Window > Duplicate model view"]),
    (1, ["try menu Window > Cascade"]),
    (4, ["try activate Deformed mesh"]),
    (3, ["try activate Table"]),
    (2, ["try activate cross section"]),
    (1, ["try menu View > Command line"]),
    (2, ["try command set Plot_1.Step Step_5"]),
    (2, ["try command set Plot_1.Step Step_{step}"]),
    (2, ["try button btnPan", "try view-drag 0.4 0.4 0.6 0.55"]),
    (2, ["try button btnZoomRes"]),
    # A table's dialog left open while its window is closed past it (as the accessibility bridge reaches a menu).
    (2, ["try menu Tools > Find value", "pause 300", "try menu-over-modal Window > Close window"]),
    (1, ["try menu Tools > Filter", "pause 300", "try menu-over-modal Window > Close window"]),
    (1, ["try menu Tools > Find value", "pause 300", "try menu-over-modal Tools > Table"]),
    # Every key has one owner whatever was opened and closed: F10 opens the settings, also with the menu bar worked
    # by the keyboard (Alt).
    (1, ["shortcuts", "try activate-window TZirVstMainForm", "try key F10", "pause 500", "try press Cancel"]),
    (1, ["try activate-window TZirVstMainForm", "try key Alt", "shortcuts", "try key F10", "pause 500",
         "try press Cancel"]),
    # A step not known to be damaged is said once before the dialog comes.
    (1, ["try menu File > Create animation...", "pause 500", "try press Cancel", "pause 300", "dismiss OK",
         "pause 500", "try press Cancel"]),
]

# After each action: its box (if it brought one) answered once, then none may be left.
SETTLE = ["pause 300", "dismiss OK Cancel Close No", "pause 600", "no-modal"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--actions", type=int, default=120)
    args = parser.parse_args()
    draw = random.Random(args.seed)
    weights = [weight for weight, _ in ACTIONS]
    lines = ["frame", "menu View > Command line"]
    for number in range(args.actions):
        _, action = draw.choices(ACTIONS, weights)[0]
        step = draw.randrange(0, 6)
        lines.append("# action %d" % (number + 1))
        lines += [line.format(step=step) for line in action]
        lines += SETTLE
    lines += ["views", "close TZirVstMainForm"]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
