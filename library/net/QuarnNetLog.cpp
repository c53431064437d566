/*
 * Defines twelve logging categories for refused datagrams and other network events that a sender
 * can trigger at any rate. All their names share the quarn.net prefix, so one filter rule such as
 * quarn.net.* switches them together.
 */
#include "QuarnNetLog.h"

Q_LOGGING_CATEGORY(lcNetShort, "quarn.net.refused.short")
Q_LOGGING_CATEGORY(lcNetTruncated, "quarn.net.refused.truncated")
Q_LOGGING_CATEGORY(lcNetChecksum, "quarn.net.refused.checksum")
Q_LOGGING_CATEGORY(lcNetPayload, "quarn.net.refused.payload")
Q_LOGGING_CATEGORY(lcNetType, "quarn.net.refused.type")
Q_LOGGING_CATEGORY(lcNetSequence, "quarn.net.sequence")
Q_LOGGING_CATEGORY(lcNetResend, "quarn.net.resend")
Q_LOGGING_CATEGORY(lcNetDelay, "quarn.net.delay")
Q_LOGGING_CATEGORY(lcNetShutdown, "quarn.net.shutdown")
Q_LOGGING_CATEGORY(lcNetStations, "quarn.net.stations")
Q_LOGGING_CATEGORY(lcNetDuplicate, "quarn.net.duplicate")
Q_LOGGING_CATEGORY(lcNetBurst, "quarn.net.burst")
