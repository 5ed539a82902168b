#pragma once
// Purchases waiting for the host. The coin shop registers what to do once a purchase
// succeeds and passes the handle to the host's "payment" call; the host reports success
// with that handle. Each callback runs once: a second report for the same handle (or an
// unknown one) is ignored with a console line, so one purchase never credits twice.
#include "core/handler.h"

namespace bw {

// Keeps the callback until the host completes the purchase; returns its handle. The
// callback receives the handle.
int registerPaymentCallback(Handler callback);

// The host reports a successful purchase by its handle.
void completePayment(int callbackHandle);

// Purchases registered and not yet completed.
bool isPaymentPending(int callbackHandle);

}  // namespace bw
