// The window's board client over https: the server's certificate must be one the CA
// store vouches for, for the very host the board_url names, or nothing is sent. The
// store is OpenSSL's default, which SSL_CERT_FILE points elsewhere for the test.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/backend/sdl/http_board.h"
#include "platform/backend/sdl/window_board.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

// A key and a certificate for one IP address that signs itself: trusted by nobody but a store holding it.
struct SelfSigned {
  std::filesystem::path folder, certificate, key;

  explicit SelfSigned(const std::string& ip) {
    // The random number gives each object a folder of its own, so two in one test do not overwrite
    // each other's files.
    folder = std::filesystem::temp_directory_path() / ("quillon-https-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    certificate = folder / "board.crt";
    key = folder / "board.key";
    EVP_PKEY* pair = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so the certificate already holds when the handshake
    // comes.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, pair);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(ip.c_str()), -1, -1, 0);
    // Issuer and subject are the same name, so a store holding this certificate can end the chain
    // at it.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* alt = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, ("IP:" + ip).c_str());
    X509_add_ext(cert, alt, -1);
    X509_EXTENSION_free(alt);
    // The signature covers the fields set above, so it comes last: a later change would break it.
    X509_sign(cert, pair, EVP_sha256());
    FILE* out = std::fopen(certificate.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(key.c_str(), "w");
    // With no cipher and no passphrase the key file can be loaded by the server without a prompt.
    PEM_write_PrivateKey(out, pair, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(pair);
  }
  ~SelfSigned() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// Takes plays on a thread of its own and counts them, so a test can tell a refused connection from
// a delivered play.
struct HttpsBoard {
  httplib::SSLServer server;
  std::thread thread;
  int port = 0;
  std::atomic<int> plays{0};

  explicit HttpsBoard(const SelfSigned& keys) : server(keys.certificate.c_str(), keys.key.c_str()) {
    server.Post("/api/v1/plays", [this](const httplib::Request&, httplib::Response& response) {
      ++plays;
      response.status = 201;
      response.set_content(R"({"rank":3})", "application/json");
    });
    // Binding comes before the thread starts, so the port is known here; listen_after_bind() then
    // holds that thread until stop().
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop() makes the listening call return; without it join() would wait for ever.
  ~HttpsBoard() {
    server.stop();
    thread.join();
  }
};

// SSL_CERT_FILE names the CA store for as long as it stands.
struct CaStore {
  std::string before;
  bool had = false;
  explicit CaStore(const std::string& file) {
    // The value is copied because setenv() may overwrite what getenv() points to; had tells a
    // variable set to nothing from one not set at all.
    if (const char* value = std::getenv("SSL_CERT_FILE")) had = true, before = value;
    setenv("SSL_CERT_FILE", file.c_str(), 1);
  }
  ~CaStore() { had ? setenv("SSL_CERT_FILE", before.c_str(), 1) : unsetenv("SSL_CERT_FILE"); }
};

// Sends one play through a new client and gives the status of its first answer. The test expects 0
// when the connection is refused; -1 means no client or no answer, so a timeout cannot pass for a
// refusal.
int status_of_a_play(const std::string& board_url) {
  std::string refusal;
  std::unique_ptr<BoardClient> board = window_board(board_url, &refusal, make_http_board);
  EXPECT_NE(board, nullptr) << refusal;
  if (!board) return -1;
  BoardRequest play;
  play.method = BoardRequest::Method::post;
  play.path = "/api/v1/plays";
  play.secret = "5ecret";
  play.body = "# quillon replay\n1 end\n";
  board->start(play);
  auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    for (const BoardAnswer& answer : board->take_answers()) return answer.status;
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "no answer within 10 s";
  return -1;
}

TEST(HttpsBoard, OnlyACertificateTheStoreVouchesForTheNamedHostIsTalkedTo) {
  SelfSigned keys("127.0.0.1"), elsewhere("127.0.0.2");
  HttpsBoard server(keys), impostor(elsewhere);
  auto address = [](const HttpsBoard& board) { return "https://127.0.0.1:" + std::to_string(board.port) + "/"; };
  {
    CaStore store(keys.certificate.string());
    EXPECT_EQ(status_of_a_play(address(server)), 201) << "a store that holds the certificate";
    EXPECT_EQ(server.plays, 1);
  }
  {
    CaStore store((keys.folder / "no-such-store.pem").string());
    EXPECT_EQ(status_of_a_play(address(server)), 0) << "a certificate no store vouches for";
  }
  {
    CaStore store(elsewhere.certificate.string());
    EXPECT_EQ(status_of_a_play(address(impostor)), 0) << "a trusted certificate of another host";
  }
  EXPECT_EQ(server.plays, 1) << "nothing reached the board past a certificate it could not stand by";
  EXPECT_EQ(impostor.plays, 0);
}

}  // namespace
}  // namespace quillon
