#pragma once

// Log lines that another station (or anything that sends to the port) can
// provoke at any rate, one category per reason: the debug log writes a few
// of each per second and counts the rest.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNetShort)          // datagram under 80 bytes
Q_DECLARE_LOGGING_CATEGORY(lcNetTruncated)      // datagram shorter than its length field says
Q_DECLARE_LOGGING_CATEGORY(lcNetChecksum)       // checksum mismatch
Q_DECLARE_LOGGING_CATEGORY(lcNetPayload)        // PING or PONG payload too short
Q_DECLARE_LOGGING_CATEGORY(lcNetType)           // unknown packet type
Q_DECLARE_LOGGING_CATEGORY(lcNetSequence)       // old or lost DATA sequence numbers
Q_DECLARE_LOGGING_CATEGORY(lcNetResend)         // DATA received again after delivery
Q_DECLARE_LOGGING_CATEGORY(lcNetDelay)          // slow or nested reception
Q_DECLARE_LOGGING_CATEGORY(lcNetShutdown)       // SHUTDOWN received
Q_DECLARE_LOGGING_CATEGORY(lcNetStations)       // station table full
Q_DECLARE_LOGGING_CATEGORY(lcNetDuplicate)      // another computer with the own address
Q_DECLARE_LOGGING_CATEGORY(lcNetBurst)          // many datagrams (or none) read at one notification
Q_DECLARE_LOGGING_CATEGORY(lcNetRefusedMessage) // message too short, of unknown type or size
// Lines written for every DATA packet a station receives: a busy hall sends
// hundreds a second, which would push the start-up lines out of the log.
Q_DECLARE_LOGGING_CATEGORY(lcNetData)    // DATA delivered to the program
Q_DECLARE_LOGGING_CATEGORY(lcNetMessage) // message handed to its decoder
