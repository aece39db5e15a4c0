/* The client's commands run on threads of their own: `on` and `start` give a command to a thread that stays alive until
   the session ends, `wait` and `running` report on it. */
#include "Client.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum
{
    MAX_COMMAND_THREADS = 8,   /* threads of `on` and `start` */
    COMMAND_BOUND_SECONDS = 30 /* how long a command of another thread may take before the client gives up */
};

/* One thread of `on` and `start`: made by its first command, alive until the session ends (a thread that ends hands
   its id to the next one made, which would make two threads look like one to the driver), running one command at a
   time. */
struct CommandThread
{
    int made;
    pthread_t thread;
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    int busy; /* a command was given and has not returned */
    int quit;
    /* The command: its tokens and the text after its name in storage of its own, and the session it runs on (the
       session itself for `on`, a copy for `start`). */
    char* storage;
    char* tokens[MAX_TOKENS];
    int count;
    const char* rest;
    struct Session* session;
    struct Session* copy;
    /* What it gave: its output lines and its result line, or a client error in the output. */
    struct Text out;
    struct Text result_line;
    int failed;
};

static void* command_thread_main(void* argument)
{
    struct CommandThread* t = argument;
    pthread_mutex_lock(&t->mutex);
    for (;;)
    {
        while (!t->busy && !t->quit)
        {
            pthread_cond_wait(&t->changed, &t->mutex);
        }
        if (!t->busy)
        {
            break;
        }
        pthread_mutex_unlock(&t->mutex);
        struct CommandResult result;
        text_clear(&t->out);
        text_clear(&t->result_line);
        t->failed = 0;
        if (run_command(t->session, t->count, t->tokens, t->rest, &t->out, &result) != 0)
        {
            text_printf(&t->out, "client error: unknown command %s", t->tokens[0]);
            t->failed = 1;
        }
        else if (result.failed || result.hung)
        {
            t->failed = 1;
        }
        else
        {
            format_result(result.rc, result.handle_type, result.handle, &t->result_line);
        }
        pthread_mutex_lock(&t->mutex);
        t->busy = 0;
        pthread_cond_broadcast(&t->changed);
    }
    pthread_mutex_unlock(&t->mutex);
    return NULL;
}

/* The command thread of the number (1 to MAX_COMMAND_THREADS), made on first use; NULL (and the reason in out) for
   another number or a thread that cannot start. */
static struct CommandThread* command_thread(struct Session* s, const char* number, struct Text* out)
{
    int n = atoi(number);
    if (n < 1 || n > MAX_COMMAND_THREADS)
    {
        text_printf(out, "client error: thread %s (1 to %d)", number, MAX_COMMAND_THREADS);
        return NULL;
    }
    if (!s->command_threads)
    {
        s->command_threads = calloc(MAX_COMMAND_THREADS, sizeof(struct CommandThread));
    }
    struct CommandThread* t = &s->command_threads[n - 1];
    if (!t->made)
    {
        pthread_mutex_init(&t->mutex, NULL);
        pthread_cond_init(&t->changed, NULL);
        if (pthread_create(&t->thread, NULL, command_thread_main, t) != 0)
        {
            pthread_cond_destroy(&t->changed);
            pthread_mutex_destroy(&t->mutex);
            text_printf(out, "client error: thread %d did not start", n);
            return NULL;
        }
        t->made = 1;
    }
    return t;
}

/* The text after the first n words. */
static const char* after_words(const char* text, int n)
{
    for (int i = 0; i < n; ++i)
    {
        text += strcspn(text, " \t");
        text += strspn(text, " \t");
    }
    return text;
}

/* Gives the thread the command that begins at tokens[first] (rest: the text after the command's own name), to run on
   the session given. */
static void give_command(struct CommandThread* t, struct Session* session, int first, int count, char** tokens,
                         const char* rest)
{
    size_t size = 0;
    for (int i = first; i < count; ++i)
    {
        size += strlen(tokens[i]) + 1;
    }
    const char* inner_rest = after_words(rest, first);
    free(t->storage);
    t->storage = malloc(size + strlen(inner_rest) + 1);
    char* w = t->storage;
    for (int i = first; i < count; ++i)
    {
        t->tokens[i - first] = strcpy(w, tokens[i]);
        w += strlen(tokens[i]) + 1;
    }
    t->count = count - first;
    t->rest = strcpy(w, inner_rest);
    t->session = session;
    pthread_mutex_lock(&t->mutex);
    t->busy = 1;
    pthread_cond_broadcast(&t->changed);
    pthread_mutex_unlock(&t->mutex);
}

/* Waits for the thread's command at most COMMAND_BOUND_SECONDS; 0 once it has returned, -1 when it has not. */
static int await_command(struct CommandThread* t)
{
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += COMMAND_BOUND_SECONDS;
    pthread_mutex_lock(&t->mutex);
    int rc = 0;
    while (t->busy && rc != ETIMEDOUT)
    {
        rc = pthread_cond_timedwait(&t->changed, &t->mutex, &deadline);
    }
    const int returned = !t->busy;
    pthread_mutex_unlock(&t->mutex);
    return returned ? 0 : -1;
}

/* The returned command's output and result as this command's own; a command that has not returned within the bound
   ends the client (its call still holds the session's handles). */
static void report_command(struct CommandThread* t, const char* number, struct Text* out, struct CommandResult* result)
{
    if (await_command(t) != 0)
    {
        text_printf(out, "client error: the command on thread %s has not returned after %d s", number,
                    COMMAND_BOUND_SECONDS);
        result->failed = 1;
        result->hung = 1;
        return;
    }
    text_append(out, t->out.data ? t->out.data : "", t->out.length);
    result->failed = t->failed;
    result->line = t->result_line.data ? t->result_line.data : "";
    if (t->copy)
    {
        free(t->copy->repeat_text);
        for (int i = 0; i < 4; ++i)
        {
            free(t->copy->repeat_args[i]);
        }
        free(t->copy);
        t->copy = NULL;
    }
}

/* The thread named by tokens[1], idle; NULL with the reason in out. */
static struct CommandThread* idle_thread(struct Session* s, char** tokens, struct Text* out)
{
    struct CommandThread* t = command_thread(s, tokens[1], out);
    if (!t)
    {
        return NULL;
    }
    pthread_mutex_lock(&t->mutex);
    const int busy = t->busy;
    pthread_mutex_unlock(&t->mutex);
    if (busy || t->copy)
    {
        text_printf(out, "client error: thread %s still runs a command (wait for it first)", tokens[1]);
        return NULL;
    }
    return t;
}

/* on <n> <command...>: the command on thread n, which stays alive afterwards; its output and result are the
   command's own. The session waits for it at most COMMAND_BOUND_SECONDS. */
static void cmd_on(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                   struct CommandResult* result)
{
    struct CommandThread* t = idle_thread(s, tokens, out);
    if (!t)
    {
        result->failed = 1;
        return;
    }
    give_command(t, s, 2, count, tokens, rest);
    report_command(t, tokens[1], out, result);
}

/* start <n> [@<statement>] <command...>: the same without waiting, the next commands running meanwhile; the command
   runs on a copy of the session (the same handles and buffers; its record of the last call for `poll` its own), so it
   must not change the session's handles or bindings. With @<statement> (1 to 8, made by `usestmt` before) that
   statement is the command's current one, and the session's own stays as it is (switching it with `usestmt` would
   reset the statement under the command). `wait <n>` gives its output and result. */
static void cmd_start(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                      struct CommandResult* result)
{
    int first = 2;
    SQLHSTMT stmt = s->stmt;
    if (tokens[2][0] == '@')
    {
        const int number = atoi(tokens[2] + 1);
        const int current = s->current ? s->current : 1;
        if (number < 1 || number > MAX_STATEMENTS || count < 4)
        {
            FAIL("start %s %s", tokens[1], tokens[2]);
        }
        stmt = number == current ? s->stmt : s->parked[number];
        if (!stmt)
        {
            FAIL("statement %d was not made", number);
        }
        first = 3;
    }
    struct CommandThread* t = idle_thread(s, tokens, out);
    if (!t)
    {
        result->failed = 1;
        return;
    }
    t->copy = malloc(sizeof(*t->copy));
    memcpy(t->copy, s, sizeof(*s));
    t->copy->stmt = stmt;
    t->copy->repeat = NULL;
    t->copy->repeat_text = NULL;
    memset(t->copy->repeat_args, 0, sizeof(t->copy->repeat_args));
    t->copy->command_threads = NULL;
    give_command(t, t->copy, first, count, tokens, rest);
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

/* wait <n>: waits at most COMMAND_BOUND_SECONDS for the command `start` gave thread n; its output and result. */
static void cmd_wait(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                     struct CommandResult* result)
{
    (void)count, (void)rest;
    struct CommandThread* t = command_thread(s, tokens[1], out);
    if (!t || !t->copy)
    {
        FAIL("no command started on thread %s", tokens[1]);
    }
    report_command(t, tokens[1], out, result);
}

/* running <n>: "running" while the command `start` gave thread n has not returned, else "returned"; nothing waits. */
static void cmd_running(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)rest;
    struct CommandThread* t = command_thread(s, tokens[1], out);
    if (!t || !t->copy)
    {
        FAIL("no command started on thread %s", tokens[1]);
    }
    pthread_mutex_lock(&t->mutex);
    const int busy = t->busy;
    pthread_mutex_unlock(&t->mutex);
    text_printf(out, "%s\n", busy ? "running" : "returned");
    result->rc = SQL_SUCCESS;
    result->handle = NULL;
}

void stop_command_threads(struct Session* s)
{
    if (!s->command_threads)
    {
        return;
    }
    for (int n = 0; n < MAX_COMMAND_THREADS; ++n)
    {
        struct CommandThread* t = &s->command_threads[n];
        if (!t->made)
        {
            continue;
        }
        if (await_command(t) != 0)
        {
            printf("client error: the command started on thread %d never returned\n", n + 1);
            fflush(stdout);
            _exit(1);
        }
        pthread_mutex_lock(&t->mutex);
        t->quit = 1;
        pthread_cond_broadcast(&t->changed);
        pthread_mutex_unlock(&t->mutex);
        pthread_join(t->thread, NULL);
        pthread_cond_destroy(&t->changed);
        pthread_mutex_destroy(&t->mutex);
        if (t->copy)
        {
            free(t->copy->repeat_text);
            for (int i = 0; i < 4; ++i)
            {
                free(t->copy->repeat_args[i]);
            }
            free(t->copy);
        }
        free(t->storage);
        free(t->out.data);
        free(t->result_line.data);
    }
    free(s->command_threads);
    s->command_threads = NULL;
}

static const struct Command COMMAND_THREAD_COMMANDS[] = {
    {"on", cmd_on, 3},
    {"start", cmd_start, 3},
    {"wait", cmd_wait, 2},
    {"running", cmd_running, 2},
};

CommandFunction* find_command_thread_command(const char* name, int* min_tokens)
{
    return find_in_commands(COMMAND_THREAD_COMMANDS,
                            sizeof(COMMAND_THREAD_COMMANDS) / sizeof(COMMAND_THREAD_COMMANDS[0]), name, min_tokens);
}
