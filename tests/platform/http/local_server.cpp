/*
 * Gives the HTTP tests loopback endpoints on ports the system picks, so no port number is fixed in
 * advance. LocalServer borrows an httplib server and runs its accept loop on a thread, so that
 * server must outlive it. SilentListener and ClosedPort share one bind helper and differ in
 * whether the socket goes on listening or is closed at once. The certificate's PEM files have to
 * be written before an HTTPS server is built from them.
 */
#include "local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace http_test {

LocalServer::LocalServer(httplib::Server& server) : server_(server) {
  // The pointer form of dynamic_cast gives null for a plain server instead of throwing, so the
  // scheme follows the object's real type.
  https_ = dynamic_cast<httplib::SSLServer*>(&server) != nullptr;
  // Binding happens on the caller's thread, so the port is known before the accept loop starts.
  int port = server_.bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("cannot bind a loopback port");
  port_ = static_cast<uint16_t>(port);
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is lost on a server not yet running, so wait for it to run.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  // stop makes listen_after_bind return; without it join would wait forever.
  server_.stop();
  thread_.join();
}

std::string LocalServer::Url(const std::string& path) const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {
// A loopback socket bound to a free port.
int BoundSocket(uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind picks a free one; getsockname then reads it back into the
  // same struct.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("cannot bind a loopback socket");
  *port = ntohs(a.sin_port);
  // The caller owns the descriptor and must close it.
  return fd;
}
}  // namespace

SilentListener::SilentListener() {
  fd_ = BoundSocket(&port_);
  ::listen(fd_, 8);
}

SilentListener::~SilentListener() { ::close(fd_); }

uint16_t ClosedPort() {
  uint16_t port = 0;
  ::close(BoundSocket(&port));
  return port;
}

SelfSignedCertificate::SelfSignedCertificate(const std::string& dir)
    : certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem") {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject, plus a signature by its own key, is what makes it self-signed.
  X509_set_issuer_name(cert, name);
  // This IP entry matches the host that LocalServer::Url puts in its addresses.
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(cert, san, -1);
  X509_EXTENSION_free(san);
  // Signing comes last because the signature covers the fields set above.
  X509_sign(cert, key, EVP_sha256());
  FILE* c = std::fopen(certFile.c_str(), "w");
  FILE* k = std::fopen(keyFile.c_str(), "w");
  bool ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!ok) throw std::runtime_error("cannot write the test certificate");
}

}  // namespace http_test
