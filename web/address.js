// The input in the page's address: after "#z=" deflated raw, or after "#input=", in base64url,
// packed off the page's thread; an exercise sheet after "#sheet=", deflated raw. Reading a link stops unpacking past k_largest_unpacked, and a
// damaged link is refused with the reason in words (unopened_link).
'use strict';

// The most bytes that the input in an address may unpack to: far more than an editor holds
// usefully, far less than would exhaust the tab.
export const k_largest_unpacked = 64 << 20;

// Longer addresses are not kept: browsers refuse to open them.
export const k_longest_address = 2000000;

// A link that the page cannot open, with the reason in words for the person who opened it.
export class unopened_link extends Error {}

function from_base64url(text) {
  let binary;
  try {
    binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch {
    throw new unopened_link('This link is damaged: the input in it is not written as the page ' +
        'writes one (base64url), so it was not opened. Check that it was copied whole.');
  }
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; ++at) bytes[at] = binary.charCodeAt(at);
  return bytes;
}

// The bytes that `packed` inflates to, read piece by piece: the inflating stops as soon as they
// pass k_largest_unpacked, so that a small link cannot fill the tab's memory.
async function inflated(packed) {
  const reader = new Blob([packed]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    let piece;
    try {
      piece = await reader.read();
    } catch {
      throw new unopened_link('This link is damaged: the compressed input in it is cut short ' +
          'or corrupt, so it was not opened. Check that it was copied whole.');
    }
    if (piece.done) break;
    size += piece.value.length;
    if (size > k_largest_unpacked) {
      reader.cancel();
      throw new unopened_link(`This link was not opened: its input unpacks to more than ` +
          `${k_largest_unpacked / (1 << 20)} MiB, more than the page can hold.`);
    }
    pieces.push(piece.value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// The packing of a text into an address, run in a worker of its own: deflating a large input takes
// the thread that does it for a tenth of a second and more. Self-contained, as its source is all
// the worker gets. A message {id, text, kind} is answered by {id, address}: "#kind=" and the text
// deflated, or "#input=" and the text when the browser cannot deflate an input.
function packing_worker() {
  function base64url(bytes) {
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  async function address(text, kind) {
    const bytes = new TextEncoder().encode(text);
    if (typeof CompressionStream === 'undefined' && kind === 'z') return '#input=' + base64url(bytes);
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return `#${kind}=` + base64url(new Uint8Array(await new Response(stream).arrayBuffer()));
  }
  self.onmessage = async (event) => {
    const { id, text, kind } = event.data;
    self.postMessage({ id, address: await address(text, kind) });
  };
}

let packer = null;
let packings = 0;
const waiting_addresses = new Map();

// The part of the address, from "#", that holds `text`: an input, or with `kind` "sheet" an
// exercise sheet.
export function address_of(text, kind = 'z') {
  if (!packer) {
    packer = new Worker(URL.createObjectURL(new Blob([`(${packing_worker})()`],
      { type: 'text/javascript' })));
    packer.onmessage = (event) => {
      waiting_addresses.get(event.data.id)(event.data.address);
      waiting_addresses.delete(event.data.id);
    };
  }
  const id = ++packings;
  packer.postMessage({ id, text, kind });
  return new Promise((resolve) => waiting_addresses.set(id, resolve));
}

// The input that the address's part `hash` holds, or null when it holds none; throws
// unopened_link for a link it cannot open.
export async function input_of_address(hash) {
  if (hash.startsWith('#input=')) {
    return new TextDecoder().decode(from_base64url(hash.slice('#input='.length)));
  }
  if (hash.startsWith('#z=') && typeof DecompressionStream !== 'undefined') {
    const packed = from_base64url(hash.slice('#z='.length));
    return new TextDecoder().decode(await inflated(packed));
  }
  return null;
}

// The exercise sheet that the address's part `hash` holds, or null when it holds none; throws
// unopened_link for a link it cannot open.
export async function sheet_of_address(hash) {
  if (!hash.startsWith('#sheet=')) return null;
  return new TextDecoder().decode(await inflated(from_base64url(hash.slice('#sheet='.length))));
}
