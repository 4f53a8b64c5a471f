#
# snmpsim variation module: a Cisco device that uploads its running
# configuration by TFTP when told to over SNMP.
#
# IOS: a SET of writeNet.<a.b.c.d> (1.3.6.1.4.1.9.2.1.55, a subtree record)
# whose value is a file name sends the device's configuration to a.b.c.d
# under that name. CatOS: SETs of tftpHost.0 and tftpFile.0, then
# tftpAction.0 = 3 (uploadConfig), send it to the host and name stored.
# The upload runs in the background with tftp-hpa's client, so the agent
# keeps answering while it lasts.
#
# Record values are comma-separated settings:
#   role=writenet|tftphost|tftpfile|tftpmodule|tftpaction
#   config=FILE   the configuration to send, beside the data file
#   delay=MS      answer the SET this much later (the upload starts at once)
#   refuse=1      refuse the SET (a read-only community)
#   value=V       what a GET returns before any SET
# Module option (--variation-module-options=ciscoupload:port:N): the
# receiver's UDP port, 69 by default.
#
import os
import subprocess
import time

from pysnmp.smi import error
from snmpsim.mltsplit import split
from snmpsim import log

WRITENET = (1, 3, 6, 1, 4, 1, 9, 2, 1, 55)
TFTP_CLIENT = 'tftp'
REMEMBERED = 256         # requests remembered to recognise a manager's retries


def init(**context):
    settings = {}
    if context['options']:
        settings.update(dict([split(x, ':') for x in split(context['options'], ',')]))
    moduleContext['port'] = int(settings.get('port', 69))
    moduleContext['state'] = {}      # per data file: tftpHost, tftpFile, tftpModule
    moduleContext['seen'] = []       # (manager address, request id) of recent SETs
    moduleContext['children'] = []


def _reap():
    moduleContext['children'] = [p for p in moduleContext['children'] if p.poll() is None]


def _retry(context):
    """True for a manager's retry of a SET already served (same address, request id and object)."""
    try:
        from pysnmp.proto import api
        execution = context['snmpEngine'].observer.getExecutionContext('rfc3412.receiveMessage:request')
        key = (tuple(context['transportAddress']), int(api.v2c.apiPDU.getRequestID(execution['pdu'])),
               str(context['origOid']))
    except Exception:
        return False
    if key in moduleContext['seen']:
        return True
    moduleContext['seen'] = moduleContext['seen'][-REMEMBERED:] + [key]
    return False


def _upload(dataFile, config, host, name):
    path = os.path.join(os.path.dirname(dataFile), config)
    command = [TFTP_CLIENT, '-m', 'binary', host, str(moduleContext['port']), '-c', 'put', path, name]
    log.msg('ciscoupload: %s' % ' '.join(command))
    _reap()
    try:
        moduleContext['children'].append(subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True))
    except OSError as exc:
        log.msg('ciscoupload: cannot start %s: %s' % (TFTP_CLIENT, exc))


def _settings(value):
    if 'settings' not in recordContext:
        recordContext['settings'] = dict([split(x, '=') for x in split(value, ',') if x])
    return recordContext['settings']


def variate(oid, tag, value, **context):
    settings = _settings(value)
    role = settings.get('role', '')
    state = moduleContext['state'].setdefault(context['dataFile'], {})
    origOid = context['origOid']

    if not context['setFlag']:
        # writeNet is write-only; the CatOS objects read back what was set.
        if role == 'writenet' or (not context['nextFlag'] and not context['exactMatch']):
            return origOid, tag, context['errorStatus']
        stored = state.get(role)
        return oid, tag, stored if stored is not None else settings.get('value', '')

    index = max(0, context['varsTotal'] - context['varsRemaining'] - 1)
    if settings.get('refuse'):
        raise error.NotWritableError(name=origOid, idx=index)
    if _retry(context):
        # Served already: answer at once, no second upload.
        log.msg('ciscoupload: retried SET of %s answered' % origOid)
        return origOid, tag, context['origValue']
    if role == 'writenet':
        ids = tuple(origOid)
        if ids[:len(WRITENET)] != WRITENET or len(ids) != len(WRITENET) + 4:
            raise error.NoCreationError(name=origOid, idx=index)
        host = '.'.join(str(x) for x in ids[len(WRITENET):])
        _upload(context['dataFile'], settings['config'], host, str(context['origValue']))
    elif role == 'tftpaction':
        if int(context['origValue']) == 3 and state.get('tftphost') and state.get('tftpfile'):
            _upload(context['dataFile'], settings['config'], str(state['tftphost']), str(state['tftpfile']))
    else:
        state[role] = context['origValue']
    if settings.get('delay'):
        time.sleep(float(settings['delay']) / 1000)
    return origOid, tag, context['origValue']


def shutdown(**context):
    _reap()
