// The device calls of platform/VxDevice.h on the simulated host. Device names
// are resolved only in the host's own controller table.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/VxDevice.h"
#include "sim/os/SimAdapters.h"
#include "sim/os/SimDriver.h"
#include "sim/SimHost.h"

using sim::Fault;
using sim::FaultKind;
using sim::HostState;
using sim::SimHost;

namespace {

BOOL fail(DWORD error) {
    SimHost::instance().setLastError(error);
    return FALSE;
}

}  // namespace

// The name is looked up in the controller table first, then offered to the ports and then to the
// disks. Those two are asked only when the state could be read and no controller matched, so a
// controller whose open fails by a fault is not retried as something else. A name that nobody
// takes keeps ERROR_FILE_NOT_FOUND from the lookup.
HANDLE CreateFileA(const char* fileName, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
    SimHost& host = SimHost::instance();
    if (fileName == nullptr) {
        host.setLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int controller = -1;
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    bool ok = host.transact(
        [&](HostState& state, bool& changed) {
            // The captured results are set afresh inside the callback, so a repeated run does not
            // inherit the outcome of an earlier one.
            controller = -1;
            error = ERROR_SUCCESS;
            for (size_t i = 0; i < state.controllers.size(); ++i) {
                // Case is ignored and the first match wins, so of two controllers with the same
                // path only the lower index can be opened.
                if (strcasecmp(state.controllers[i].devicePath.c_str(), fileName) == 0) {
                    controller = static_cast<int>(i);
                    break;
                }
            }
            if (controller < 0) {
                error = ERROR_FILE_NOT_FOUND;
                return;
            }
            Fault fault;
            // The fault's own error code is used when it has one; zero means the default for a
            // failed open, access denied.
            if (state.takeFault({FaultKind::DeviceOpen, controller}, fault, changed))
                error = fault.error != 0 ? fault.error : ERROR_ACCESS_DENIED;
        },
        stateError, sim::StateParts::WithoutEvents);
    if (!ok) {
        host.reportStateError(stateError);
        error = ERROR_FILE_NOT_FOUND;
    }
    // A name that is no controller device may name a storage port.
    HANDLE port = INVALID_HANDLE_VALUE;
    if (ok && controller < 0 && host.ports().open(fileName, port)) return port;
    if (ok && controller < 0 && host.disks().open(fileName, port)) return port;
    if (error != ERROR_SUCCESS) {
        host.setLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    return host.openHandle(controller);
}

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize, void* outBuffer,
                     DWORD outBufferSize, DWORD* bytesReturned, void* overlapped) {
    SimHost& host = SimHost::instance();
    // Cleared before any check, so each failing path below that leaves it alone reports zero
    // bytes.
    if (bytesReturned != nullptr) *bytesReturned = 0;
    // Disk handles are sorted out before the control code is offered to the ports, so a disk
    // answers its own SCSI codes even where a port would accept the same code.
    if (host.disks().isDisk(device) &&
        (ioControlCode == FSCTL_LOCK_VOLUME || ioControlCode == FSCTL_UNLOCK_VOLUME))
        return host.disks().volumeControl(device, ioControlCode, overlapped);
    if (host.disks().isDisk(device))
        return host.disks().deviceControl(device, ioControlCode, inBuffer, inBufferSize, outBuffer,
                                          outBufferSize, bytesReturned);
    // This choice goes by control code alone; the handle is passed on for the ports to judge.
    if (sim::SimPorts::answers(ioControlCode))
        return host.ports().deviceControl(device, ioControlCode, inBuffer, inBufferSize, outBuffer,
                                          outBufferSize, bytesReturned);
    const int controller = host.controllerOf(device);
    if (controller < 0) return fail(ERROR_INVALID_HANDLE);
    if (inBuffer == nullptr || outBuffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
    // The request is copied into the output buffer and answered in place, so a smaller output
    // buffer would be overrun.
    if (outBufferSize < inBufferSize) return fail(ERROR_INSUFFICIENT_BUFFER);
    host.observeRequest(static_cast<const uint8_t*>(inBuffer), inBufferSize);

    // The driver works on the output buffer, as a buffered device call would.
    // It starts from the request as sent each time the host runs it.
    uint8_t* buffer = static_cast<uint8_t*>(outBuffer);
    // A private copy is needed because the caller may pass one buffer for both directions, and the
    // driver's reply would then overwrite the request that a repeated run starts from.
    const std::vector<uint8_t> request(static_cast<const uint8_t*>(inBuffer),
                                       static_cast<const uint8_t*>(inBuffer) + inBufferSize);

    // Only a controller command whose handler reads events needs the event
    // log read in; one that only logs them appends to it unread.
    const sim::StateParts parts = sim::SimDriver::partsFor(host, request.data(), inBufferSize);

    sim::TraceRecord trace;
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    bool ok = host.transact(
        [&](HostState& state, bool& changed) {
            std::memcpy(buffer, request.data(), request.size());
            trace = sim::TraceRecord();
            trace.controller = controller;
            error = ERROR_SUCCESS;
            // The handle only yields an index, and the state read now may hold fewer controllers
            // than when the device was opened.
            if (static_cast<size_t>(controller) >= state.controllers.size()) {
                error = ERROR_DEV_NOT_EXIST;
                return;
            }
            Fault fault;
            // This fault is taken before the control code is checked, so it is used up even by a
            // call whose code would be refused.
            if (state.takeFault({FaultKind::DeviceCall, controller}, fault, changed)) {
                error = fault.error != 0 ? fault.error : ERROR_GEN_FAILURE;
                return;
            }
            if (ioControlCode != IOCTL_SCSI_MINIPORT) {
                error = ERROR_INVALID_FUNCTION;
                return;
            }
            // A driver that does not handle the request returns it as it came.
            if (state.takeFault({FaultKind::SignatureUnchanged, controller}, fault, changed)) return;
            bool modelChanged = false;
            error =
                sim::SimDriver::handle(host, state, controller, buffer, inBufferSize, modelChanged, trace);
            // Merged rather than assigned: a fault taken above may already have marked the state
            // as changed, and a command that changes nothing must not undo that.
            changed = changed || modelChanged;
        },
        stateError, parts);
    if (!ok) {
        host.reportStateError(stateError);
        error = ERROR_GEN_FAILURE;
    }
    trace.error = error;
    // Added after the transaction, so a call leaves one record however often the callback ran.
    // Calls turned down before the transaction leave none here.
    host.addTrace(trace);
    if (error != ERROR_SUCCESS) return fail(error);
    // The count is the request's size, since the reply takes the request's place; a larger output
    // buffer does not raise it.
    if (bytesReturned != nullptr) *bytesReturned = inBufferSize;
    return TRUE;
}

// The handle's kind is not known here, so each owner is asked in turn and the first that
// recognises it ends the search. Controller handles come last, and only their refusal makes the
// handle invalid.
BOOL CloseHandle(HANDLE object) {
    if (SimHost::instance().ports().close(object)) return TRUE;
    if (SimHost::instance().disks().close(object)) return TRUE;
    if (SimHost::instance().mutexes().close(object)) return TRUE;
    if (SimHost::instance().disks().closeEvent(object)) return TRUE;
    if (!SimHost::instance().closeHandle(object)) return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

DWORD GetLastError() { return SimHost::instance().lastError(); }

void SetLastError(DWORD errorCode) { SimHost::instance().setLastError(errorCode); }

BOOL FlushFileBuffers(HANDLE file) {
    if (!SimHost::instance().disks().isDisk(file)) return fail(ERROR_INVALID_HANDLE);
    return SimHost::instance().disks().flush(file);
}
