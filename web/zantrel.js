// The page of the browser display: it draws the frames the program sends, mirrors the
// window tree for assistive technology, and forwards input. Everything else happens in
// the program. Messages are described in platform/display/web (input_protocol.h for what
// goes up, web_server.h and accessibility.h for what comes down).
'use strict';

(() => {
  const desktop = document.getElementById('desktop');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const mirror = document.getElementById('mirror');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeButton = document.getElementById('notice-button');
  const documents = document.getElementById('documents');

  let socket = null;
  let driving = false;
  let ended = false;
  let retryDelay = 250;
  let frames = Promise.resolve();

  // ---- Connection ------------------------------------------------------------------------

  function connect() {
    socket = new WebSocket(`ws://${location.host}/ws`);
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => { retryDelay = 250; };
    socket.onmessage = (event) => {
      if (typeof event.data === 'string') received(JSON.parse(event.data));
      else drawFrame(event.data);
    };
    socket.onclose = () => {
      socket = null;
      const wasDriving = driving;
      driving = false;
      if (ended) return;
      if (wasDriving || notice.hidden || noticeButton.hidden) {
        showNotice('The connection to Zantrel was lost. Reconnecting\u2026', false);
      }
      setTimeout(connect, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 5000);
    };
  }

  function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN && driving) socket.send(text);
  }

  function received(message) {
    switch (message.type) {
      case 'role':
        driving = message.role === 'driver';
        if (driving) {
          hideNotice();
          sendSize();
        } else if (message.role === 'busy') {
          showNotice('Zantrel is in use in another tab.', true);
        } else {
          showNotice('Zantrel was taken over by another tab.', true);
        }
        break;
      case 'tree':
        mirrorTree(message);
        break;
      case 'document':
        offerDocument(message.title, message.href);
        break;
      case 'cursor':
        desktop.style.cursor = ['text', 'wait'].includes(message.shape) ? message.shape : 'default';
        break;
      case 'ended':
        ended = true;
        driving = false;
        showNotice('Zantrel has ended. You can close this tab.', false);
        break;
    }
  }

  function showNotice(text, canTakeOver) {
    noticeText.textContent = text;
    noticeButton.hidden = !canTakeOver;
    notice.hidden = false;
    mirror.replaceChildren();
    if (canTakeOver) noticeButton.focus();
  }

  function hideNotice() {
    notice.hidden = true;
  }

  noticeButton.addEventListener('click', () => {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send('take');
  });

  // ---- Frames ----------------------------------------------------------------------------

  function drawFrame(buffer) {
    // Seven numbers, then the PNG: position, size, the desktop's size in device pixels,
    // and the device pixels per desktop pixel the program drew at.
    const header = new DataView(buffer, 0, 28);
    const [x, y, , , desktopWidth, desktopHeight, scale] =
      [0, 4, 8, 12, 16, 20, 24].map((o) => header.getUint32(o, true));
    const image = new Blob([new Uint8Array(buffer, 28)], { type: 'image/png' });
    // Decoding is asynchronous; the chain keeps the frames in the order they came.
    frames = frames.then(() => createImageBitmap(image)).then((bitmap) => {
      if (canvas.width !== desktopWidth || canvas.height !== desktopHeight) {
        canvas.width = desktopWidth;
        canvas.height = desktopHeight;
        canvas.style.width = `${desktopWidth / scale}px`;
        canvas.style.height = `${desktopHeight / scale}px`;
      }
      context.drawImage(bitmap, x, y);
      bitmap.close();
    }).catch(() => {});
  }

  // The program draws the desktop at the screen's device-pixel ratio, rounded to a whole
  // number from 1 to 3, so text is sharp on high-density screens; a ratio between whole
  // numbers is met by the browser scaling the canvas slightly.
  function pixelScale() {
    return Math.min(3, Math.max(1, Math.round(window.devicePixelRatio || 1)));
  }

  let sizeTimer = 0;
  function sendSize() {
    send(`sz ${Math.max(1, window.innerWidth)} ${Math.max(1, window.innerHeight)} ${pixelScale()}`);
  }
  window.addEventListener('resize', () => {
    clearTimeout(sizeTimer);
    sizeTimer = setTimeout(sendSize, 60);
  });

  // ---- Keyboard --------------------------------------------------------------------------

  const namedKeys = {
    Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 16, ShiftRight: 16,
    ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20,
    Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
    ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
    NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110, NumpadDivide: 111,
    Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191, Backquote: 192,
    BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222, IntlBackslash: 226,
  };
  const held = new Set();  // virtual keys down in the program
  const typedControls = { Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, Escape: 27 };

  function virtualKey(event) {
    const code = event.code;
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    if (/^Numpad[0-9]$/.test(code)) return 96 + Number(code[6]);
    const f = /^F([0-9]{1,2})$/.exec(code);
    if (f && Number(f[1]) >= 1 && Number(f[1]) <= 12) return 111 + Number(f[1]);
    if (code === 'Pause' && event.ctrlKey) return 3;  // Ctrl+Break
    if (namedKeys[code]) return namedKeys[code];
    // Keyboards that report no code: fall back on the key.
    if (event.key === 'Cancel') return 3;
    if (event.key && event.key.length === 1) {
      const upper = event.key.toUpperCase();
      if (/[A-Z0-9]/.test(upper)) return upper.charCodeAt(0);
    }
    return 0;
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  function typedCharacter(event) {
    if (typedControls[event.code]) return typedControls[event.code];
    const key = event.key || '';
    if ([...key].length !== 1) return 0;
    if (event.ctrlKey && !event.altKey) return 0;  // Ctrl+letter is a command, not a character
    return key.codePointAt(0);
  }

  // The browser keeps paste for itself (the program then gets the text as characters).
  function isPaste(event) {
    return (event.ctrlKey && !event.altKey && event.code === 'KeyV') || (event.shiftKey && event.code === 'Insert');
  }

  window.addEventListener('keydown', (event) => {
    if (!driving || isPaste(event) || event.isComposing) return;
    const vk = virtualKey(event);
    if (!vk) return;
    event.preventDefault();
    event.stopPropagation();
    held.add(vk);
    send(`kd ${vk} ${typedCharacter(event)} ${modifiers(event)}`);
  }, true);

  window.addEventListener('keyup', (event) => {
    if (!driving || isPaste(event)) return;
    const vk = virtualKey(event);
    if (!vk) return;
    event.preventDefault();
    event.stopPropagation();
    held.delete(vk);
    send(`ku ${vk} ${modifiers(event)}`);
  }, true);

  document.addEventListener('paste', (event) => {
    if (!driving) return;
    event.preventDefault();
    const text = (event.clipboardData && event.clipboardData.getData('text')) || '';
    // A message holds at most 64 KiB; a paste longer than that is cut.
    if (text) send(`tx ${text.slice(0, 16000)}`);
  });

  // Leaving the tab with keys held would leave them down in the program.
  window.addEventListener('blur', () => {
    for (const vk of held) send(`ku ${vk} 0`);
    held.clear();
  });

  // ---- Mouse -----------------------------------------------------------------------------

  let buttons = 0;
  let pendingMove = null;

  function point(event) {
    const box = canvas.getBoundingClientRect();
    return `${Math.round(event.clientX - box.left)} ${Math.round(event.clientY - box.top)}`;
  }

  function flushMove() {
    if (pendingMove) send(pendingMove);
    pendingMove = null;
  }

  function buttonChange(event) {
    if (event.button < 0 || event.button > 2) return;
    const bit = [1, 4, 2][event.button];
    const down = (event.buttons & bit) !== 0;
    if (down === ((buttons & bit) !== 0)) return;
    buttons = event.buttons;
    flushMove();
    send(`${down ? 'md' : 'mu'} ${event.button} ${point(event)} ${modifiers(event)}`);
  }

  desktop.addEventListener('pointerdown', (event) => {
    if (!driving) return;
    desktop.setPointerCapture(event.pointerId);
    buttonChange(event);
  });
  desktop.addEventListener('pointerup', (event) => {
    if (!driving) return;
    buttonChange(event);
  });
  desktop.addEventListener('pointermove', (event) => {
    if (!driving) return;
    if (event.button !== -1) {  // a second button pressed or released during a drag
      buttonChange(event);
      return;
    }
    const first = pendingMove === null;
    pendingMove = `mm ${point(event)} ${modifiers(event)}`;
    if (first) requestAnimationFrame(flushMove);
  });
  desktop.addEventListener('mousedown', (event) => event.preventDefault());
  desktop.addEventListener('contextmenu', (event) => event.preventDefault());
  desktop.addEventListener('auxclick', (event) => event.preventDefault());

  let wheelPixels = 0;
  desktop.addEventListener('wheel', (event) => {
    if (!driving) return;
    event.preventDefault();
    const perNotch = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
    wheelPixels += event.deltaY / perNotch;
    const notches = Math.trunc(wheelPixels);
    if (notches === 0) return;
    wheelPixels -= notches;
    flushMove();
    send(`wh ${point(event)} ${-notches * 120} ${modifiers(event)}`);
  }, { passive: false });

  // ---- The mirror of the window tree -----------------------------------------------------

  let mirrored = new Map();

  function element(id) {
    let el = mirrored.get(id);
    if (!el) {
      el = document.createElement('div');
      el.id = `z-${id}`;
      el.tabIndex = -1;
    }
    return el;
  }

  function place(el, rect, origin) {
    el.style.left = `${rect[0] - origin[0]}px`;
    el.style.top = `${rect[1] - origin[1]}px`;
    el.style.width = `${rect[2]}px`;
    el.style.height = `${rect[3]}px`;
  }

  function setFlag(el, name, on, value = 'true') {
    if (on) el.setAttribute(name, value);
    else el.removeAttribute(name);
  }

  function describeNode(node, origin, used) {
    const el = element(node.id);
    used.set(node.id, el);
    place(el, node.rect, origin);
    for (const a of ['role', 'aria-label', 'aria-checked', 'aria-describedby', 'aria-multiline', 'aria-modal']) el.removeAttribute(a);
    setFlag(el, 'aria-disabled', node.disabled);
    const children = [];
    switch (node.role) {
      case 'text':
        el.textContent = node.name || '';
        return el;
      case 'textbox':
        el.setAttribute('role', 'textbox');
        el.setAttribute('aria-label', node.name || '');
        setFlag(el, 'aria-multiline', node.multiline);
        el.textContent = node.value || '';
        return el;
      case 'combobox':
        el.setAttribute('role', 'combobox');
        el.setAttribute('aria-label', node.name || '');
        el.setAttribute('aria-expanded', 'false');
        el.textContent = node.value || '';
        return el;
      case 'listbox': {
        el.setAttribute('role', 'listbox');
        el.setAttribute('aria-label', node.name || '');
        (node.options || []).forEach((option, i) => {
          const item = element(`${node.id}.${i}`);
          used.set(`${node.id}.${i}`, item);
          item.setAttribute('role', 'option');
          if (option.rect) place(item, option.rect, node.rect);
          item.setAttribute('aria-selected', option.selected ? 'true' : 'false');
          // A long list mirrors only the lines in view, each placed in the whole list.
          setFlag(item, 'aria-posinset', option.position !== undefined, String(option.position));
          setFlag(item, 'aria-setsize', node.count !== undefined, String(node.count));
          item.textContent = option.name;
          children.push(item);
        });
        el.replaceChildren(...children);
        return el;
      }
      case 'checkbox':
      case 'radio':
        el.setAttribute('role', node.role);
        el.setAttribute('aria-checked', node.checked ? 'true' : 'false');
        el.textContent = node.name || '';
        return el;
      case 'button':
        el.setAttribute('role', 'button');
        el.textContent = node.name || '';
        return el;
      default:  // dialog, alertdialog, region, group
        el.setAttribute('role', node.role);
        if (node.name) el.setAttribute('aria-label', node.name);
        if (node.role === 'dialog' || node.role === 'alertdialog') setFlag(el, 'aria-modal', true);
        break;
    }
    for (const child of node.children || []) {
      const c = describeNode(child, node.rect, used);
      if (child.message) el.setAttribute('aria-describedby', c.id);
      children.push(c);
    }
    el.replaceChildren(...children);
    return el;
  }

  function describeMenu(menu, next, used) {
    const el = element(menu.id);
    used.set(menu.id, el);
    place(el, menu.rect, [0, 0]);
    el.setAttribute('role', menu.role);
    el.setAttribute('aria-label', menu.name || '');
    if (menu.role === 'menubar') el.setAttribute('aria-orientation', 'horizontal');
    const items = menu.items.map((item, i) => {
      const id = `${menu.id}.${i}`;
      const it = element(id);
      used.set(id, it);
      place(it, item.rect, menu.rect);
      it.setAttribute('role', item.checked ? 'menuitemcheckbox' : 'menuitem');
      setFlag(it, 'aria-checked', item.checked);
      setFlag(it, 'aria-disabled', item.disabled);
      setFlag(it, 'aria-haspopup', item.popup, 'menu');
      if (item.popup) it.setAttribute('aria-expanded', item.selected && next ? 'true' : 'false');
      else it.removeAttribute('aria-expanded');
      it.textContent = item.name;
      if (item.selected) el.dataset.selected = id;
      return it;
    });
    if (!menu.items.some((item) => item.selected)) delete el.dataset.selected;
    el.replaceChildren(...items);
    return el;
  }

  function mirrorTree(tree) {
    if (!driving) return;
    const used = new Map();
    const top = tree.windows.map((w) => describeNode(w, [0, 0], used));
    const menus = tree.menus.map((m, i) => describeMenu(m, tree.menus[i + 1], used));
    const hadFocus = document.activeElement;
    mirror.replaceChildren(...top, ...menus);
    mirrored = used;
    // Focus follows the program: the highlighted item of the innermost open menu, or else
    // the window with the keyboard focus.
    let target = null;
    for (const menu of menus) {
      if (menu.dataset.selected) target = document.getElementById(menu.dataset.selected);
    }
    if (!target && tree.focus) target = mirrored.get(tree.focus) || null;
    if (target && target !== document.activeElement) target.focus({ preventScroll: true });
    else if (!target && hadFocus && !mirror.contains(hadFocus) && hadFocus !== document.body) hadFocus.focus?.();
  }

  // ---- Printed documents -----------------------------------------------------------------

  function offerDocument(title, href) {
    const box = document.createElement('div');
    box.className = 'document';
    box.setAttribute('role', 'status');
    const text = document.createElement('span');
    text.textContent = `${title || 'Document'} is ready.`;
    const link = document.createElement('a');
    link.href = href;
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = 'Open';
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = 'Close';
    close.addEventListener('click', () => box.remove());
    box.append(text, link, close);
    documents.append(box);
  }

  connect();
})();
