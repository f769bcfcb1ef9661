// Starts lanternfly-lsp for the story files of the workspace and stops it with the editor.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate() {
  const settings = vscode.workspace.getConfiguration('lanternfly');
  const server = { command: settings.get('serverPath', 'lanternfly-lsp'), args: [] };
  const resources = settings.get('resources', []);
  client = new LanguageClient('lanternfly', 'Lanternfly story', server, {
    documentSelector: [{ scheme: 'file', language: 'lanternfly-story' }],
    initializationOptions: resources.length > 0 ? { resources } : {},
  });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
