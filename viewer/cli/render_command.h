// vistrel --render FILE OUT.png [-1|-2|-3|-4] [--display=KIND]: draws the
// picture as the viewer's window shows it on the chosen display, without a
// screen, and saves the window's pixels as PNG.
#pragma once

// argv[1] is "--render". Returns the exit status of the commands.
int RunRenderCommand(int argc, char** argv);
