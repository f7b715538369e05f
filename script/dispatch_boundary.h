// Script code that runs inside the platform's message dispatch (a form's event method, a host
// window's answer to a dialog) never lets an error unwind through the platform: the boundary
// catches it, ends the innermost modal loop and keeps the error, which the script's own call
// raises again when it returns (a form's wait, the export that showed a dialog, sleep).
#pragma once

#include <functional>

namespace pellam::script {

// Runs `body`; an exception it lets out is kept (the first one, while none is kept yet), the
// innermost running modal dialog is ended with IDCANCEL, and false is returned.
bool runAtDispatchBoundary(const std::function<void()>& body);

// Whether an error is on its way to the script's call (no further script event runs then).
bool dispatchErrorPending();

// Throws the kept error, if any, and forgets it.
void raisePendingDispatchError();

// Forgets a kept error without raising it (a host that ends anyway).
void discardPendingDispatchError();

}  // namespace pellam::script
