/*
 * Registers menu, dialogs and icon; one failure does not stop the others.
 */
#include "viewer/resources/resources.h"

bool RegisterVistrelResources() {
  bool menu = RegisterVistrelMenu();
  bool dialogs = RegisterVistrelDialogs();
  bool icon = RegisterVistrelIcon();
  return menu && dialogs && icon;
}
