-- A session of a real editor with lanternfly-lsp: Neovim starts the server through
-- vim.lsp.start_client, opens a story with a typo, and checks the diagnostic, completion lists, hover,
-- go to definition and a clean stop. Run headless by run-nvim-lsp-test.sh; the exit code is 0 when every check holds.
local server, story, resources = os.getenv('LSP_SERVER'), os.getenv('LSP_STORY'), os.getenv('LSP_RESOURCES')
local failures = 0

local function check(ok, what)
  if not ok then
    failures = failures + 1
    io.stderr:write('FAILED: ' .. what .. '\n')
  end
end

local function session()
  vim.cmd('edit ' .. vim.fn.fnameescape(story))
  local buffer = vim.api.nvim_get_current_buf()
  local exit_code
  local client = vim.lsp.start_client({
    cmd = { server },
    root_dir = vim.fn.fnamemodify(story, ':h'),
    init_options = { resources = { resources } },
    on_exit = function(code) exit_code = code end,
  })
  check(client ~= nil, 'the client starts the server')
  vim.lsp.buf_attach_client(buffer, client)

  -- The typo's diagnostic, with its place in the line (byte columns, as Neovim keeps them).
  check(vim.wait(5000, function() return #vim.diagnostic.get(buffer) > 0 end, 20), 'a diagnostic arrives')
  local diagnostics = vim.diagnostic.get(buffer)
  check(#diagnostics == 1, 'one diagnostic, got ' .. #diagnostics)
  local typo = diagnostics[1] or {}
  local line = vim.api.nvim_buf_get_lines(buffer, 2, 3, false)[1]
  local typo_column = (line:find('대샤', 1, true) or 0) - 1
  check(typo.lnum == 2 and typo.col == typo_column and typo.end_col == typo_column + #'대샤',
    'the diagnostic covers the typo: ' .. vim.inspect({ typo.lnum, typo.col, typo.end_col }))
  check(typo.severity == vim.diagnostic.severity.ERROR, 'the typo is an error')
  check((typo.message or ''):find('(nearest: "대사")', 1, true) ~= nil, 'the message names the nearest word: '
    .. tostring(typo.message))

  -- Completion where the cursor stands at the end of `piece` on `row` (0-based).
  local function labels_at(row, piece)
    local text = vim.api.nvim_buf_get_lines(buffer, row, row + 1, false)[1]
    local _, last = text:find(piece, 1, true)
    vim.api.nvim_win_set_cursor(0, { row + 1, last })
    local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/completion', vim.lsp.util.make_position_params(), 5000)
    local labels = {}
    for _, answer in pairs(answers or {}) do
      local items = answer.result and (answer.result.items or answer.result) or {}
      for _, item in ipairs(items) do labels[item.label] = true end
    end
    return labels
  end

  local words = labels_at(2, '<EVT><TXT>대')
  check(words['대사'] and words['대사잇기'] and words['CG'], 'the command words are offered')
  local scripts = labels_at(3, '<TXT>Ha')
  check(scripts['Hall'] and scripts['Game_First'], 'the script names are offered')
  local sounds = labels_at(6, '<TXT>the')
  check(sounds['theme.ogg'], 'the sound files of the resource root are offered')

  -- Hover and go to definition on the script name of the "스크립트" event.
  local function answer(method)
    local answers = vim.lsp.buf_request_sync(buffer, method, vim.lsp.util.make_position_params(), 5000)
    for _, reply in pairs(answers or {}) do
      if reply.result then return reply.result end
    end
  end
  labels_at(3, '<TXT>Ha')
  local hover = answer('textDocument/hover') or {}
  check(((hover.contents or {}).value or ''):find('Defined at line 6; 1 place calls it.', 1, true) ~= nil,
    'hover names where the script is defined: ' .. vim.inspect(hover.contents))
  local definition = answer('textDocument/definition') or {}
  check(definition.range and definition.range.start.line == 5, 'the definition is the SCRIPT on line 6: '
    .. vim.inspect(definition))

  -- A clean stop: shutdown, exit, and the server's exit code 0.
  vim.lsp.stop_client(client)
  check(vim.wait(5000, function() return exit_code ~= nil end, 20), 'the server exits after shutdown')
  check(exit_code == 0, 'exit code 0, got ' .. tostring(exit_code))
end

-- A Lua error is a failure too, and must not leave the editor waiting.
local ok, error = pcall(session)
check(ok, 'the session runs to its end: ' .. tostring(error))
if failures > 0 then
  vim.cmd('cquit! 1')
end
print('lanternfly-lsp in Neovim: all checks passed')
vim.cmd('qall!')
