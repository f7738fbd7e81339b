// The checking worker of an open exercise sheet as the page sees it: answers asked for by
// exercise, replies passed on unless a newer answer superseded them, and the worker started again
// when it fails or a check outlasts the student's typing.
'use strict';

import { module_worker } from './module_worker.js';

// A check that has run this long is stopped, worker and all, when a newer answer comes in.
const k_check_patience_ms = 1000;

// The checking worker of one sheet, started again when it fails or is stopped.
export class check_client {
  constructor(text, file, receive) {
    this.text = text;
    this.file = file;
    this.receive = receive;
    this.next_id = 0;
    this.asked = new Map();  // exercise → the latest message without its verdict
    this.checking = null;    // {since}: a check under way in the worker
    this.replies = new Map();  // id → resolve, of the messages that wait for their reply
    this.start();
  }

  start() {
    this.worker = module_worker('check-worker-source');
    this.worker.onmessage = (event) => this.received(event.data);
    this.opened = this.request({ sheet: this.text, file: this.file });
    for (const message of this.asked.values()) this.worker.postMessage(message);
  }

  restart() {
    this.worker.terminate();
    for (const resolve of this.replies.values()) resolve({ failure: 'stopped' });
    this.replies.clear();
    this.checking = null;
    this.start();
  }

  // A message whose one reply is awaited.
  request(message) {
    message.id = ++this.next_id;
    this.worker.postMessage(message);
    return new Promise((resolve) => this.replies.set(message.id, resolve));
  }

  ask(exercise, query) {
    const message = { id: ++this.next_id, exercise, query };
    this.asked.set(exercise, message);
    if (this.checking && performance.now() - this.checking.since > k_check_patience_ms) {
      this.restart();
    } else {
      this.worker.postMessage(message);
    }
    return message.id;
  }

  received(reply) {
    const resolve = this.replies.get(reply.id);
    if (resolve) {
      this.replies.delete(reply.id);
      resolve(reply);
      return;
    }
    if (reply.failure) {
      // The answer that stopped the module is not asked again.
      for (const [exercise, message] of this.asked) {
        if (message.id !== reply.id) continue;
        this.asked.delete(exercise);
        this.receive({ ...reply, exercise });
      }
      this.restart();
      return;
    }
    if (reply.evaluation) this.checking = { since: performance.now() };
    if (reply.verdict || reply.skipped) this.checking = null;
    if (this.asked.get(reply.exercise)?.id !== reply.id) return;  // superseded
    if (reply.verdict) this.asked.delete(reply.exercise);
    this.receive(reply);
  }

  // No reply to the latest answer to `exercise` is shown.
  forget(exercise) {
    this.asked.delete(exercise);
  }

  stop() {
    this.worker.terminate();
  }
}
