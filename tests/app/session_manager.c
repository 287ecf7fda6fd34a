/* qk_test_session_manager: a small X session manager (XSMP over ICE) for the
 * end-to-end tests, standing in for the desktop's at a logout.
 *
 * It listens on a local ICE socket and prints "listening <SESSION_MANAGER>",
 * then one line per event of its one client:
 *   registered <client id>
 *   interact-request         the client asks to talk to the user
 *   interact-done <cancel shutdown 0|1>
 *   save-done <success 0|1>  SaveYourselfDone
 *   closed                   the client closed its connection
 * Commands, one a line on standard input:
 *   save-any    SaveYourself for a logout (global, shutdown, interact style Any)
 *   save-none   the same, interact style None
 *   die         Die
 *   cancel      ShutdownCancelled
 * An interaction request is granted at once. It ends when standard input closes.
 */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static SmsConn client;
static IceConn clientIce;

/* One event line, at once: the test waits for it. */
#define SAY(...)             \
    do {                     \
        printf(__VA_ARGS__); \
        fflush(stdout);      \
    } while (0)

static Status RegisterClient(SmsConn conn, SmPointer data, char* previousId) {
    (void)data;
    char* id = previousId ? previousId : SmsGenerateClientID(conn);
    if (!id) return 0;
    SmsRegisterClientReply(conn, id);
    SAY("registered %s\n", id);
    /* As the protocol asks of a new client: a first, local save without interaction. */
    if (!previousId) SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    free(id);
    return 1;
}

static void InteractRequest(SmsConn conn, SmPointer data, int dialogType) {
    (void)data;
    (void)dialogType;
    SAY("interact-request\n");
    SmsInteract(conn);
}

static void InteractDone(SmsConn conn, SmPointer data, Bool cancelShutdown) {
    (void)conn;
    (void)data;
    SAY("interact-done %d\n", cancelShutdown ? 1 : 0);
}

static void SaveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown, int interactStyle, Bool fast,
                                Bool global) {
    (void)data;
    (void)saveType;
    (void)shutdown;
    (void)interactStyle;
    (void)fast;
    (void)global;
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
}

static void SaveYourselfPhase2Request(SmsConn conn, SmPointer data) {
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

static void SaveYourselfDone(SmsConn conn, SmPointer data, Bool success) {
    (void)conn;
    (void)data;
    SAY("save-done %d\n", success ? 1 : 0);
}

static void CloseConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    (void)data;
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = NULL;
    clientIce = NULL;
    SAY("closed\n");
}

static void SetProperties(SmsConn conn, SmPointer data, int count, SmProp** props) {
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    free(props);
}

static void DeleteProperties(SmsConn conn, SmPointer data, int count, char** names) {
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i) free(names[i]);
    free(names);
}

static void GetProperties(SmsConn conn, SmPointer data) {
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

static Status NewClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char** failure) {
    (void)data;
    (void)failure;
    client = conn;
    clientIce = SmsGetIceConnection(conn);
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

/* Local clients only (their host name reads "local/..."): only the test's program is told the address. */
static Bool AcceptLocalClient(char* hostName) { return hostName && strncmp(hostName, "local/", 6) == 0; }

static void Command(const char* line) {
    if (!client) {
        SAY("no-client\n");
    } else if (strcmp(line, "save-any") == 0) {
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    } else if (strcmp(line, "save-none") == 0) {
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
    } else if (strcmp(line, "die") == 0) {
        SmsDie(client);
    } else if (strcmp(line, "cancel") == 0) {
        SmsShutdownCancelled(client);
    }
    if (clientIce) IceFlush(clientIce);
}

int main(void) {
    char error[256] = "";
    if (!SmsInitialize("qk-test-sm", "1.0", NewClient, NULL, AcceptLocalClient, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = NULL;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    /* The local transport only; a TCP listener, which other hosts could reach, accepts nobody. */
    int local = -1;
    for (int i = 0; i < count; ++i) {
        char* id = IceGetListenConnectionString(listeners[i]);
        if (local < 0 && id && strncmp(id, "local/", 6) == 0) local = i;
        free(id);
    }
    if (local < 0) {
        fprintf(stderr, "no local ICE transport\n");
        return 1;
    }
    IceSetHostBasedAuthProc(listeners[local], AcceptLocalClient);
    char* address = IceGetListenConnectionString(listeners[local]);
    SAY("listening %s\n", address);
    free(address);

    char line[64];
    size_t used = 0;
    for (;;) {
        struct pollfd fds[3] = {
            {0, POLLIN, 0}, {IceGetListenConnectionNumber(listeners[local]), POLLIN, 0}, {-1, 0, 0}};
        if (clientIce) fds[2] = (struct pollfd){IceConnectionNumber(clientIce), POLLIN, 0};
        if (poll(fds, 3, -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(listeners[local], &status);
            if (ice) {
                IceConnectStatus state;
                while ((state = IceConnectionStatus(ice)) == IceConnectPending)
                    if (IceProcessMessages(ice, NULL, NULL) == IceProcessMessagesIOError) break;
                if (state == IceConnectAccepted)
                    clientIce = ice;
                else
                    IceCloseConnection(ice);
            }
        }
        if (clientIce && (fds[2].revents & (POLLIN | POLLHUP))) {
            if (IceProcessMessages(clientIce, NULL, NULL) == IceProcessMessagesIOError) {
                if (client) SmsCleanUp(client);
                IceSetShutdownNegotiation(clientIce, False);
                IceCloseConnection(clientIce);
                client = NULL;
                clientIce = NULL;
                SAY("closed\n");
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char c;
            const ssize_t n = read(0, &c, 1);
            if (n <= 0) break;
            if (c == '\n') {
                line[used] = 0;
                Command(line);
                used = 0;
            } else if (used + 1 < sizeof line) {
                line[used++] = c;
            }
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
